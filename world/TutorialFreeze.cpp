/*
 * Freezes and releases the player by writing speeds into the scene's movement and look components,
 * whichever of them are found. Nothing is remembered between the two calls: release writes fixed
 * constants, not the speeds that freezeFacing replaced.
 */
#include "world/TutorialFreeze.h"

#include "core/Constant.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "player/CameraFollowExample.h"
#include "player/Controller3DExample.h"

namespace {
constexpr float kTurnTime = 1;
constexpr float kWalkSpeed = 3;
constexpr float kLookHorizontal = 500;
constexpr float kLookVertical = 1;

void setSpeeds(engine::World& world, float walk, float horizontal, float vertical) {
    if (auto* movement = world.findObjectOfType<Controller3DExample>())
        movement->movementSpeed = walk;
    if (auto* look = world.findObjectOfType<CameraFollowExample>()) {
        look->HorizontalRotationSpeed = horizontal;
        look->VerticalRotationSpeed = vertical;
    }
}
}  // namespace

namespace tutorial_freeze {

void freezeFacing(engine::World& world, const engine::SceneObject* target) {
    // Comes before the checks below, so the player is held even when there is nothing to turn to,
    // and release is needed in every case.
    setSpeeds(world, 0, 0, 0);
    engine::SceneObject* cam = world.findWithTag(Constant::TAG::PLAYER_CAM);
    if (!cam || !target) return;
    const engine::Vec3 to = target->transform().position() - cam->transform().position();
    // Normalising a vector of almost no length would give no usable direction, so the view stays
    // as it is.
    if (glm::length(to) < 1e-4f) return;
    // The look speeds are already 0 here, so the player's input does not work against the turn.
    engine::Tween::rotate(cam->transform(), engine::lookRotation(glm::normalize(to)), kTurnTime);
}

void release(engine::World& world) {
    setSpeeds(world, kWalkSpeed, kLookHorizontal, kLookVertical);
}

}  // namespace tutorial_freeze
