/*
 * Carries a capsule through the world by displacements handed to move(). The sweeping is done by
 * the physics system; this component passes itself along and keeps the resulting ground flag and
 * velocity for callers to read until the next move.
 */
#include "engine/physics/CharacterMover.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void CharacterMover::describe(Description<CharacterMover>& d) {
    d.base<Collider>()
        .field("radius", &CharacterMover::radius)
        .field("height", &CharacterMover::height)
        .field("stepOffset", &CharacterMover::stepOffset)
        .field("slopeLimit", &CharacterMover::slopeLimit)
        .field("skinWidth", &CharacterMover::skinWidth)
        .validate(&CharacterMover::check);
}

void CharacterMover::check(ReadContext& ctx) {
    if (!(radius > 0)) ctx.fieldError("radius", "must be above zero");
    if (!(height > 0)) ctx.fieldError("height", "must be above zero");
    if (!(slopeLimit >= 0 && slopeLimit <= 90)) ctx.fieldError("slopeLimit", "must be 0..90");
    if (!(skinWidth >= 0)) ctx.fieldError("skinWidth", "must not be negative");
    if (!(stepOffset >= 0)) ctx.fieldError("stepOffset", "must not be negative");
}

void CharacterMover::awake() {
    // Colliders on or below this object may now have the mover as their nearest body, so the
    // system is told; without a physics system there is nothing to update.
    if (auto* s = world().findSystem<PhysicsSystem>()) s->ownersChanged(object());
}

void CharacterMover::setSize(float r, float h) {
    radius = r;
    height = h;
    shapeChanged();
}

ColliderShape CharacterMover::shape() const {
    const Vec3 s = glm::abs(transform().lossyScale());
    return ColliderShape::capsule(radius * std::max(s.x, s.z), height * s.y);
}

void CharacterMover::move(const Vec3& displacement) {
    if (!isActiveAndEnabled()) {
        velocity_ = Vec3(0);
        return;
    }
    // The move runs inside this call, so the flag and velocity below already describe it.
    const MoveResult r = world().system<PhysicsSystem>().moveCharacter(*this, displacement);
    grounded_ = r.grounded;
    const float dt = world().time().deltaTime();
    // Uses the distance really covered, not the one asked for: 0.1 moved in 0.02 s gives 5 per
    // second. A zero frame time gives zero instead of a division by zero.
    velocity_ = dt > 0 ? r.moved / dt : Vec3(0);
}

}  // namespace engine
