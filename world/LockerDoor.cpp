/*
 * Looks the door up once by name, then tweens it to a fixed yaw on each player entry, so walking
 * in again does not swing it any further.
 */
#include "world/LockerDoor.h"

#include "core/Constant.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"

namespace {
constexpr float kOpenYaw = -90;
constexpr float kOpenSeconds = 2;
}  // namespace

void LockerDoor::start() {
    lockerDoor_ = world().find("LockerDoor");
}

void LockerDoor::onTriggerEnter(engine::Collider& other) {
    if (!lockerDoor_ || !other.object().compareTag(Constant::TAG::PLAYER)) return;
    engine::Tween::rotateY(lockerDoor_->transform(), kOpenYaw, kOpenSeconds)
        .ease(engine::Ease::Linear);
}
