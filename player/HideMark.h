#pragma once
#include "engine/core/Component.h"

/// Keeps its object's mini-map marker off the radar: enabling it clears the marker's flag.
class HideMark : public engine::Component {
public:
    void onEnable() override;
};
