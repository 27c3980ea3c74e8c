/*
 * Links collider components to the physics system. Enabling adds a collider and disabling or
 * destroying removes it; in between, the setters store a field and ask for a refresh if the
 * collider is in the system's list. A change made before that only sets the field.
 */
#include "engine/physics/Collider.h"

#include "engine/core/ContentRange.h"
#include "engine/core/World.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void Collider::describe(Description<Collider>& d) {
    d.field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("layer", &Collider::layer)
        .field("navBlocking", &Collider::navBlocking)
        .validate(&Collider::check);
}

void Collider::check(ReadContext& ctx) {
    if (layer < 0 || layer > 31) ctx.fieldError("layer", "must be 0..31");
    if (!inContentRange(center)) ctx.fieldError("center", "must be within ±100000 on each axis");
}

void Collider::setTrigger(bool trigger) {
    isTrigger = trigger;
    // An index of -1 means the collider is not in the system's list, so there is nothing to
    // refresh.
    if (index_ >= 0) world().system<PhysicsSystem>().refreshCollider(*this);
}

void Collider::setCenter(const Vec3& c) {
    center = c;
    if (index_ >= 0) world().system<PhysicsSystem>().refreshCollider(*this);
}

void Collider::setLayer(int l) {
    // A refused layer leaves the old one in place.
    if (l < 0 || l > 31) {
        world().log().error("setLayer: layer " + std::to_string(l) + " on '" + object().path() +
                            "' is outside 0..31");
        return;
    }
    layer = l;
    if (index_ >= 0) world().system<PhysicsSystem>().refreshCollider(*this);
}

void Collider::setNavBlocking(bool blocking) {
    navBlocking = blocking;
    if (index_ >= 0) world().system<PhysicsSystem>().refreshCollider(*this);
}

void Collider::shapeChanged() {
    // Goes further than the other setters: an active, enabled collider is passed on even when it
    // is not in the list.
    if (index_ >= 0 || isActiveAndEnabled()) world().system<PhysicsSystem>().refreshCollider(*this);
}

SceneObject* Collider::bodyObject() const {
    // In the list, the owner found by the system is used, which saves the walk up the hierarchy.
    if (index_ >= 0) return ownerObject_;
    // Not in the scene: the object that would own it.
    for (SceneObject* o = &object(); o; o = o->parent())
        for (const auto& c : o->components())
            if (!c->destroyed() && dynamic_cast<const ColliderBody*>(c.get())) return o;
    return nullptr;
}

Vec3 Collider::worldCenter() const {
    const Transform& t = transform();
    // Scale, then rotation, then translation: centre (0, 1, 0) at scale 2, turned 90 degrees about
    // z, lies at (-2, 0, 0) from the object.
    return t.position() + t.rotation() * (center * t.lossyScale());
}

void Collider::onEnable() {
    world().system<PhysicsSystem>().addCollider(*this);
}

void Collider::onDisable() {
    // Uses findSystem and a null check, so removal is skipped when the world has no physics
    // system.
    if (auto* s = world().findSystem<PhysicsSystem>()) s->removeCollider(*this);
}

void Collider::onDestroy() {
    if (auto* s = world().findSystem<PhysicsSystem>()) s->removeCollider(*this);
}

}  // namespace engine
