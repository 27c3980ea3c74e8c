/*
 * Turns the parent pivot from the drag on a look area. The touch callbacks only set
 * `isFingerDown`; update reads the axes while it is set, applies yaw, then pitch, and finally
 * limits the pitch. Without a look area or a parent nothing turns.
 */
#include "player/CameraFollowExample.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/SettingsService.h"
#include "engine/ui/LookArea.h"

namespace {
// Pitch limits as Euler angles from 0 to 360, where looking up counts down from 360: 320 stands
// for 40 degrees up.
constexpr float kMaxLookDown = 40;
constexpr float kMaxLookUp = 320;
}  // namespace

void CameraFollowExample::start() {
    _transformCache = &transform();
    _parentTransformCache = transform().parent();
    if (!_parentTransformCache)
        world().log().warning("CameraFollowExample on '" + object().path() +
                              "': the object has no parent to turn");
    // The look area stops calling these once this component is destroyed.
    if (RotateJoystick) {
        RotateJoystick->fingerTouched().add(this, &CameraFollowExample::FingerTouched);
        RotateJoystick->fingerLifted().add(this, &CameraFollowExample::FingerLifted);
    }
}

void CameraFollowExample::FingerTouched() {
    isFingerDown = true;
}

void CameraFollowExample::FingerLifted() {
    isFingerDown = false;
}

void CameraFollowExample::update() {
    if (!RotateJoystick || !isFingerDown || !_parentTransformCache) return;
    engine::Transform& pivot = *_parentTransformCache;
    const float dt = world().time().deltaTime();
    // The player's look settings apply from the next frame the finger moves.
    const engine::PlayerSettings& settings = world().system<engine::SettingsService>().settings();
    const float h = RotateJoystick->horizontal() * settings.lookSensitivity;
    const float v =
        RotateJoystick->vertical() * settings.lookSensitivity * (settings.invertLook ? -1 : 1);

    // With an axis value of 0.5, sensitivity 1, speed 100 and a frame of 0.02 s, this is a turn of
    // 1 degree.
    const engine::Quat yaw =
        glm::angleAxis(glm::radians(h * HorizontalRotationSpeed * dt), engine::kUp);
    // Multiplying on the left turns about the world vertical, whatever the current pitch. The
    // pitch below is multiplied on the right, which turns about the pivot's own axis. Swapping the
    // sides would make the view roll.
    pivot.setRotation(yaw * pivot.rotation());
    // Positive pitch looks down, so dragging up (v > 0) turns by a negative angle.
    const float pitch = -(v * kVerticalRate * dt * VerticalRotationSpeed);
    pivot.setLocalRotation(pivot.localRotation() *
                           glm::angleAxis(glm::radians(pitch), engine::kRight));

    // The clamp works on the angle after the turn: 45 becomes 40 and 315 becomes 320. Values such
    // as 10 or 350 are within the limits and return early, so the rotation is rebuilt from Euler
    // angles only when a limit was passed.
    engine::Vec3 euler = pivot.localEulerAngles();
    if (euler.x > kMaxLookDown && euler.x < 180)
        euler.x = kMaxLookDown;
    else if (euler.x > 180 && euler.x < kMaxLookUp)
        euler.x = kMaxLookUp;
    else
        return;
    pivot.setLocalEulerAngles(euler);
}

void CameraFollowExample::describe(engine::Description<CameraFollowExample>& d) {
    d.field("RotateJoystick", &CameraFollowExample::RotateJoystick)
        .field("HorizontalRotationSpeed", &CameraFollowExample::HorizontalRotationSpeed)
        .field("VerticalRotationSpeed", &CameraFollowExample::VerticalRotationSpeed);
}
