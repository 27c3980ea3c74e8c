#pragma once
#include "engine/core/Component.h"

/// An object that is destroyed when tapped.
class TestScript : public engine::Component {
public:
    void onTap() override;
};
