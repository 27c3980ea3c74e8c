/*
 * Overrides the animated pose of the head so that it faces the player's camera. The static events
 * of the scan and the controller only set or clear RotateFace; the turning itself happens in
 * lateUpdate, using the head and camera found in start.
 */
#include "ai/MoveFace.h"

#include "ai/AlertComponent.h"
#include "ai/NeighbourController.h"
#include "core/Constant.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

void MoveFace::start() {
    // The animator on this object; a body model below it serves as well.
    animator = getComponent<engine::Animator>();
    if (!animator) animator = object().getComponentInChildren<engine::Animator>();
    // A missing animator, bone or camera leaves a null pointer, which lateUpdate takes as nothing
    // to turn.
    engine::SceneObject* head = animator ? animator->bone("Head") : nullptr;
    face = head ? &head->transform() : nullptr;
    engine::SceneObject* camera = world().findWithTag(Constant::TAG::PLAYER_CAM);
    target = camera ? &camera->transform() : nullptr;
}

void MoveFace::onEnable() {
    AlertComponent::OnDetection.subscribe(this, &MoveFace::StartLookAt);
    NeighbourController::OnEscape.subscribe(this, &MoveFace::StopLookAt);
}

void MoveFace::onDisable() {
    AlertComponent::OnDetection.unsubscribe(this, &MoveFace::StartLookAt);
    NeighbourController::OnEscape.unsubscribe(this, &MoveFace::StopLookAt);
}

void MoveFace::StartLookAt() {
    RotateFace = true;
}

void MoveFace::StopLookAt() {
    RotateFace = false;
}

void MoveFace::lateUpdate() {
    if (!RotateFace || !face || !target) return;
    // Past this band the head is bent too far for a natural turn.
    const float x = face->rotation().x;
    // This is the x component of a quaternion, not an angle: for a turn about the x axis alone,
    // 0.6 is the sine of half the angle, so the band ends at about 74 degrees.
    if (!(x > -0.6f && x < 0.6f)) return;
    face->lookAt(target->position(), engine::kUp);
    // Multiplying on the right applies the offset in the head's own axes; the other order would
    // apply it in world axes.
    face->setRotation(face->rotation() * engine::quatFromEuler(offset));
}

void MoveFace::describe(engine::Description<MoveFace>& d) {
    d.field("offset", &MoveFace::offset)
        .field("RotateFace", &MoveFace::RotateFace)
        .op("StartLookAt", &MoveFace::StartLookAt)
        .op("StopLookAt", &MoveFace::StopLookAt);
}
