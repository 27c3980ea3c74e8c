#pragma once
#include "engine/core/Component.h"

/// An object that notes in the developer log when it is tapped.
class MagicObjectScript : public engine::Component {
public:
    static constexpr const char* kTappedLine = "Magic object clicked";

    void onTap() override;
};
