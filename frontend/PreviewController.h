#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Image;
class Joystick;
class LookArea;
class SceneObject;
}  // namespace engine

/// Walks the built-in preview scene until the game's own player controller exists: the
/// on-screen joystick (which also reads WASD and the arrows) moves its object on the floor,
/// Shift sprints while stamina lasts, the look area and the frontend's look input (captured
/// mouse, right stick) turn it (yaw) and its camera (pitch). Escape pauses and resumes.
class PreviewController : public engine::Component {
public:
    float walkSpeed = 2.0f;
    float sprintSpeed = 4.0f;
    /// Degrees per canvas unit of finger travel on the look area.
    float lookPerUnit = 0.2f;
    /// The walkable square around the origin (half side).
    float roomHalfSize = 9.5f;

    engine::Joystick* joystick = nullptr;
    engine::LookArea* lookArea = nullptr;
    engine::SceneObject* cameraObject = nullptr;
    engine::Image* staminaBar = nullptr;
    engine::SceneObject* pausedLabel = nullptr;

    /// Turns by (yaw, pitch) degrees; the frontend feeds mouse and stick look here between
    /// frames.
    void addLook(engine::Vec2 degrees) { pendingLook_ += degrees; }
    float stamina() const { return stamina_; }
    float pitch() const { return pitch_; }

    void update() override;

private:
    engine::Vec2 pendingLook_{0};
    float yaw_ = 0;
    float pitch_ = 0;
    float stamina_ = 1;
    bool yawRead_ = false;
};
