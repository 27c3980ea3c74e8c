/*
 * Each update runs in a fixed order: the pause toggle, then look, then movement. Look comes first
 * because the step follows the heading just set. Yaw goes to the object and pitch to the camera,
 * so looking up or down never tilts the walk.
 */
#include "frontend/PreviewController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LookArea.h"

void PreviewController::update() {
    engine::World& w = world();
    const engine::Input& input = engine::Input::of(w);
    if (input.keyPressed(engine::Key::Escape)) {
        const bool pause = w.time().timeScale() > 0;
        w.time().setTimeScale(pause ? 0.0f : 1.0f);
        if (pausedLabel) pausedLabel->setActive(pause);
    }
    const float dt = w.time().deltaTime();
    if (!yawRead_) {
        // The level spawner places the player; start from the heading it was given.
        yaw_ = transform().eulerAngles().y;
        yawRead_ = true;
    }

    // Look gathered while time stands still is dropped, not saved, so the view does not jump on
    // resuming.
    engine::Vec2 look = dt > 0 ? pendingLook_ : engine::Vec2(0);
    pendingLook_ = engine::Vec2(0);
    if (lookArea && dt > 0) {
        // Axis x full speed x dt is the finger's travel this frame, whatever the frame rate.
        const float travel = lookArea->fullAxisSpeed * w.time().unscaledDeltaTime();
        // Fifty units of travel turn 10 degrees.
        look += lookArea->value() * travel * lookPerUnit * engine::Vec2(1, -1);
    }
    // Adding 360 keeps a left turn positive: 5 - 15 + 360 gives 350.
    yaw_ = std::fmod(yaw_ + look.x + 360.0f, 360.0f);
    pitch_ = std::clamp(pitch_ + look.y, -80.0f, 80.0f);
    transform().setEulerAngles({0, yaw_, 0});
    if (cameraObject) cameraObject->transform().setLocalEulerAngles({pitch_, 0, 0});

    engine::Vec2 move = joystick ? joystick->value() : engine::Vec2(0);
    const float amount = std::min(1.0f, glm::length(move));
    // A full bar drains at 0.25 a second, so a sprint lasts just under four seconds.
    const bool sprint = input.keyHeld(engine::Key::Shift) && amount > 0.1f && stamina_ > 0.02f;
    stamina_ = std::clamp(stamina_ + (sprint ? -0.25f : 0.15f) * dt, 0.0f, 1.0f);
    if (staminaBar) staminaBar->setFillAmount(stamina_);
    if (amount > 0 && dt > 0) {
        const engine::Vec3 forward = transform().forward();
        const engine::Vec3 right = transform().right();
        engine::Vec3 step =
            (right * move.x + forward * move.y) * (sprint ? sprintSpeed : walkSpeed) * dt;
        step.y = 0;
        engine::Vec3 p = transform().position() + step;
        // This square is the only barrier; inner walls and furniture do not stop the step.
        p.x = std::clamp(p.x, -roomHalfSize, roomHalfSize);
        p.z = std::clamp(p.z, -roomHalfSize, roomHalfSize);
        transform().setPosition(p);
    }
}
