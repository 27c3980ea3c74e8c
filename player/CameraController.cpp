/*
 * Turns the input axes into a velocity for the object's RigidBody on every fixed step; without a
 * body it warns once at start and then does nothing.
 */
#include "player/CameraController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Input.h"

void CameraController::start() {
    body_ = getComponent<engine::RigidBody>();
    if (!body_)
        world().log().warning("CameraController on '" + object().path() +
                              "': no RigidBody on the object; the camera will not fly");
}

void CameraController::fixedUpdate() {
    if (!body_) return;
    const engine::Input& input = engine::Input::of(world());
    engine::Vec3 velocity =
        engine::Vec3(input.axis("Horizontal"), 0, input.axis("Vertical")) * moveSpeed;
    // Flying replaces the slide instead of adding to it, and "Fire1" wins when both buttons are
    // held.
    if (input.axis("Fire1") != 0)
        velocity = transform().forward() * zoomSpeed;
    else if (input.axis("Fire2") != 0)
        velocity = -transform().forward() * zoomSpeed;
    // Written even when it is zero, so the camera stops once the axes return to rest.
    body_->setVelocity(velocity);
}

void CameraController::describe(engine::Description<CameraController>& d) {
    d.field("moveSpeed", &CameraController::moveSpeed)
        .field("zoomSpeed", &CameraController::zoomSpeed);
}
