/*
 * Hands a rigid body's life cycle and settings to the world's PhysicsSystem, which does the
 * simulating. Enabling adds the body, disabling or destroying removes it, and the setters store a
 * field and then have the system re-read it. Apart from onEnable, the methods look the system up
 * with findSystem and do nothing, or report zero velocity, when there is none.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void RigidBody::describe(Description<RigidBody>& d) {
    d.field("mass", &RigidBody::mass)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("useGravity", &RigidBody::useGravity)
        .field("freezeRotation", &RigidBody::freezeRotation)
        .validate(&RigidBody::check);
}

void RigidBody::check(ReadContext& ctx) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative masses.
    if (!(mass > 0)) ctx.fieldError("mass", "must be above zero");
}

void RigidBody::awake() {
    // Colliders already in the scene below this object now belong to it.
    if (auto* s = world().findSystem<PhysicsSystem>()) s->ownersChanged(object());
}

void RigidBody::onEnable() {
    world().system<PhysicsSystem>().addBody(*this);
}

void RigidBody::onDisable() {
    if (auto* s = world().findSystem<PhysicsSystem>()) s->removeBody(*this);
}

void RigidBody::onDestroy() {
    if (auto* s = world().findSystem<PhysicsSystem>()) s->removeBody(*this);
}

void RigidBody::setKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (auto* s = world().findSystem<PhysicsSystem>()) s->refreshBody(*this);
}

void RigidBody::setUseGravity(bool gravity) {
    useGravity = gravity;
    if (auto* s = world().findSystem<PhysicsSystem>()) s->refreshBody(*this);
}

Vec3 RigidBody::velocity() const {
    auto* s = world().findSystem<PhysicsSystem>();
    return s ? s->scene().velocity(bodyId()) : Vec3(0);
}

void RigidBody::setVelocity(const Vec3& v) {
    if (auto* s = world().findSystem<PhysicsSystem>()) {
        // Fields are public and may have been written directly, so the body re-reads them before
        // the velocity is applied; otherwise a just-changed isKinematic would not count yet.
        s->refreshBody(*this);
        s->scene().setVelocity(bodyId(), v);
    }
}

void RigidBody::addForce(const Vec3& force) {
    if (auto* s = world().findSystem<PhysicsSystem>()) {
        s->refreshBody(*this);
        s->scene().addForce(bodyId(), force);
    }
}

void RigidBody::addImpulse(const Vec3& impulse) {
    if (auto* s = world().findSystem<PhysicsSystem>()) {
        s->refreshBody(*this);
        s->scene().addImpulse(bodyId(), impulse);
    }
}

}  // namespace engine
