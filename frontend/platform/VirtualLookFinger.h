#pragma once
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {
class Input;
}

/// Turns look input that the engine's Input has no place for (captured mouse motion, the
/// right stick) into a drag of a finger on the game's look area, so the game's own look
/// handling turns the view. The finger comes down at the area's centre when motion starts,
/// follows the motion, is put back at the centre before it would leave the area, and lifts
/// after a short rest.
class VirtualLookFinger {
public:
    /// Touch id of the finger; the real fingers use lower ids.
    static constexpr int kFinger = 9;
    static constexpr float kRestSeconds = 0.15f;

    explicit VirtualLookFinger(engine::Input& input) : input_(input) {}
    /// `pixels` of motion this frame over the look area's screen rectangle.
    void feed(engine::Vec2 pixels, const engine::Rect& area, float dt);
    /// Lifts the finger (focus lost).
    void release();
    bool down() const { return down_; }

private:
    engine::Input& input_;
    engine::Vec2 position_{0};
    float idle_ = 0;
    bool down_ = false;
};
