#pragma once
#include "engine/core/Component.h"

/// Makes its object pulse: its local scale goes to (s, s, 1) and back for as long as it lives,
/// 0.4 s each way; the menu's "Play" button pulses less than anything else.
class ScaleAnim : public engine::Component {
public:
    static constexpr float kLegSeconds = 0.4f;
    static constexpr float kPlayScale = 1.05f;
    static constexpr float kScale = 1.2f;

    void onEnable() override;
};
