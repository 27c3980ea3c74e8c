#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Description.h"

namespace engine {
class Animator;
}

/// Turns the neighbour's head to the player's camera from his first sighting until the chase
/// ends, after the animation has posed it, while the head is not bent too far.
class MoveFace : public engine::Component {
public:
    engine::Transform* target = nullptr;
    /// Euler degrees applied in the head's own frame after it looks at the target.
    engine::Vec3 offset{0};
    engine::Animator* animator = nullptr;
    engine::Transform* face = nullptr;
    bool RotateFace = false;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    void StartLookAt();
    void StopLookAt();

    static void describe(engine::Description<MoveFace>& d);
};
