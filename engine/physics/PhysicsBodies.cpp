// PhysicsScene: bodies, their simulated shapes built from their colliders, and their motion.
#include "engine/physics/PhysicsSceneInternal.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

using namespace physics_detail;

// --- Bodies -----------------------------------------------------------------------------------

void PhysicsScene::createSim(std::uint32_t index) {
    // The placeholder child goes in before configureSim, because inertia is worked out from the
    // compound's bounds and an empty compound has no usable ones. rebuildBody comes last and swaps
    // the placeholder for the solid colliders the body already has, as when a static body starts
    // to move.
    BodySlot& b = bodies_[index];
    b.compound = std::make_unique<btCompoundShape>(true, 4);
    b.compound->addChildShape(btTransform::getIdentity(), placeholder_.get());
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, b.compound.get(),
                                                  btVector3(1.f, 1.f, 1.f));
    b.sim = std::make_unique<btRigidBody>(info);
    // The broadphase filter gets from a Bullet object back to its slot through these two values:
    // kSimKind says that the index counts into bodies_ and not colliders_.
    b.sim->setUserIndex(static_cast<int>(index));
    b.sim->setUserIndex2(kSimKind);
    const btTransform t(toBt(b.rotation), toBt(b.position));
    b.sim->setWorldTransform(t);
    // Both poses start out equal, so no velocity is derived from a jump between the origin and the
    // body's real place.
    b.sim->setInterpolationWorldTransform(t);
    b.wasActive = false;
    configureSim(index);
    rebuildBody(index);
}

// Does nothing for a body without a rigid body. The world lets go first, then the rigid body is
// freed, and only then the compound it points to. The cleared masks leave a slot that meets no
// layer.
void PhysicsScene::destroySim(std::uint32_t index) {
    BodySlot& b = bodies_[index];
    if (!b.sim) return;
    if (b.sim->getBroadphaseHandle()) world_->removeRigidBody(b.sim.get());
    b.sim.reset();
    b.compound.reset();
    b.childColliders.clear();
    b.layerBits = 0;
    b.layerMask = 0;
}

// Brings the rigid body in line with the slot's type, mass, damping, gravity and rotation lock. It
// leaves the world and is added again because Bullet sorts bodies into moving and static ones, and
// hands out world gravity, at the moment of adding.
void PhysicsScene::configureSim(std::uint32_t index) {
    BodySlot& b = bodies_[index];
    btRigidBody& sim = *b.sim;
    if (sim.getBroadphaseHandle()) world_->removeRigidBody(&sim);
    const int flags = sim.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                  btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.type == BodyType::Kinematic) {
        sim.setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
        // setMassProps(0) marks the body static; kinematic is a flag of its own.
        sim.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        sim.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
        sim.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    } else {
        // Bullet reads mass 0 as static, so this branch relies on the slot's mass being positive.
        // The inertia comes from the compound's current bounds, so it needs at least one child, if
        // only the placeholder.
        btVector3 inertia(0.f, 0.f, 0.f);
        b.compound->calculateLocalInertia(b.mass, inertia);
        sim.setCollisionFlags(flags);
        sim.setMassProps(b.mass, inertia);
    }
    sim.setAngularFactor(b.freezeRotation ? 0.f : 1.f);
    sim.setDamping(b.linearDamping, b.angularDamping);
    const int bodyFlags = sim.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    sim.setFlags(b.useGravity ? bodyFlags : (bodyFlags | BT_DISABLE_WORLD_GRAVITY));
    sim.updateInertiaTensor();
    world_->addRigidBody(&sim);
    // addRigidBody sets world gravity on dynamic bodies without the flag and leaves the rest with
    // what they had, so a body that used to fall is cleared here.
    if (!b.useGravity || b.type != BodyType::Dynamic) sim.setGravity(btVector3(0.f, 0.f, 0.f));
    if (b.type == BodyType::Kinematic) {
        // Bullet derives a velocity only for kinematic bodies that are awake, so this one may not
        // fall asleep.
        sim.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forcing is needed after a change from kinematic: the plain setter refuses to leave
        // DISABLE_DEACTIVATION.
        sim.forceActivationState(ACTIVE_TAG);
        sim.setDeactivationTime(0.f);
    }
    world_->updateSingleAabb(&sim);
}

// Refills the compound from the body's enabled, solid colliders. Call it after a change to the
// collider list or to a collider's shape, layer, trigger or enabled state; for a mere move
// updateBodyChild is enough.
void PhysicsScene::rebuildBody(std::uint32_t index) {
    BodySlot& b = bodies_[index];
    if (!b.sim) return;
    btCompoundShape& shape = *b.compound;
    // Going from the back keeps the remaining indices steady, since Bullet fills a hole with the
    // last child.
    for (int i = shape.getNumChildShapes() - 1; i >= 0; --i)
        shape.removeChildShapeByIndex(i);
    b.childColliders.clear();
    std::uint32_t bits = 0;
    std::uint32_t mask = 0;
    for (const std::uint32_t ci : b.colliders) {
        const ColliderSlot& c = colliders_[ci];
        if (!c.enabled || c.trigger) continue;
        shape.addChildShape(localPose(c), c.btShape.get());
        // Runs parallel to the compound's children: child i belongs to childColliders[i], which
        // updateBodyChild relies on. The placeholder is not listed here.
        b.childColliders.push_back(ci);
        // Colliders on layers 2 and 5 give bits 4 | 32 = 36, while the mask gathers the layers
        // that at least one of them meets.
        bits |= 1u << c.layer;
        mask |= meetMask(c.layer);
    }
    // A body with no solid collider still moves; its placeholder shape meets nothing.
    if (shape.getNumChildShapes() == 0) {
        shape.addChildShape(btTransform::getIdentity(), placeholder_.get());
    }
    // Adding children only grows the bounds and removing by index does not shrink them, so without
    // this the inertia below could come from the old extents.
    shape.recalculateLocalAabb();
    if (b.type == BodyType::Dynamic) {
        btVector3 inertia(0.f, 0.f, 0.f);
        shape.calculateLocalInertia(b.mass, inertia);
        b.sim->setMassProps(b.mass, inertia);
        b.sim->updateInertiaTensor();
    }
    // Stored before the proxy is refreshed, because the filter reads both when the new proxy's
    // pairs are offered.
    b.layerBits = bits;
    b.layerMask = mask;
    if (b.sim->getBroadphaseHandle()) {
        // New proxy: pairs and their contact algorithms start over with the new shape.
        world_->refreshBroadphaseProxy(b.sim.get());
        world_->updateSingleAabb(b.sim.get());
    }
}

// Moves one child in place, so the body keeps its proxy and pairs. Triggers and disabled colliders
// are not among the children, and for them the search ends without a change.
void PhysicsScene::updateBodyChild(std::uint32_t body, std::uint32_t collider) {
    BodySlot& b = bodies_[body];
    if (!b.sim) return;
    const auto it = std::find(b.childColliders.begin(), b.childColliders.end(), collider);
    if (it == b.childColliders.end()) return;
    b.compound->updateChildTransform(static_cast<int>(it - b.childColliders.begin()),
                                     localPose(colliders_[collider]), true);
    if (b.sim->getBroadphaseHandle()) world_->updateSingleAabb(b.sim.get());
}

// Needed when a body becomes static or stops being so: the filter lets a solid collider meet
// dynamic bodies on its own only while its body is static, so its pairs must be chosen anew.
void PhysicsScene::refreshBodyColliders(std::uint32_t body) {
    for (const std::uint32_t ci : bodies_[body].colliders)
        refreshCollider(ci);
}

BodyId PhysicsScene::addBody(const BodyDesc& d) {
    if (!finite(d.position) || !finite(d.rotation) || !finite(d.velocity)) return {};
    std::uint32_t index = 0;
    if (!freeBodies_.empty()) {
        index = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(bodies_.size());
        bodies_.emplace_back();
    }
    // Taken after emplace_back, which may move the slots. A reused slot keeps the generation that
    // removeBody raised, so ids of its former body stay invalid.
    BodySlot& b = bodies_[index];
    b.alive = true;
    b.type = d.type;
    // Zero, negative, infinite and NaN masses become 1, as Bullet would turn a massless body
    // static.
    b.mass = d.mass > 0.f && std::isfinite(d.mass) ? d.mass : 1.f;
    b.useGravity = d.useGravity;
    b.freezeRotation = d.freezeRotation;
    b.linearDamping = std::clamp(d.linearDamping, 0.f, 1.f);
    b.angularDamping = std::clamp(d.angularDamping, 0.f, 1.f);
    b.position = d.position;
    b.rotation = normalised(d.rotation);
    b.colliders.clear();
    b.childColliders.clear();
    // Static bodies get no rigid body; their colliders stand in the world by themselves. Code that
    // uses b.sim must therefore check it or the type first.
    if (b.type != BodyType::Static) createSim(index);
    if (b.type == BodyType::Dynamic) {
        ++dynamicCount_;
        b.sim->setLinearVelocity(toBt(d.velocity));
    }
    return {index, b.generation};
}

// The colliders outlive their body and stay where they are in the world: with an unrotated body at
// (10, 0, 0), a collider at local (1, 2, 0) ends up at (11, 2, 0).
bool PhysicsScene::removeBody(BodyId id) {
    BodySlot* b = slot(id);
    if (!b) return false;
    const btTransform bodyPose(toBt(b->rotation), toBt(b->position));
    std::vector<std::uint32_t> colliders = std::move(b->colliders);
    b->colliders.clear();
    destroySim(id.index);
    for (const std::uint32_t ci : colliders) {
        ColliderSlot& c = colliders_[ci];
        const btTransform world = bodyPose * btTransform(toBt(c.rotation), toBt(c.position));
        c.position = fromBt(world.getOrigin());
        c.rotation = normalised(fromBt(world.getRotation()));
        // Cleared before the next two calls, since both the world transform and the pair filter
        // depend on whether the collider has a body.
        c.body = kNone;
        updateColliderTransform(ci);
        refreshCollider(ci);
    }
    if (b->type == BodyType::Dynamic) --dynamicCount_;
    b->alive = false;
    // Makes all ids handed out for this body stale before the slot can be reused.
    ++b->generation;
    freeBodies_.push_back(id.index);
    return true;
}

bool PhysicsScene::isValid(BodyId id) const {
    return slot(id) != nullptr;
}

// The pose is relative to the body. Everything is checked before the first change, so a failed
// call leaves the collider where it was, including on a former body.
bool PhysicsScene::attachCollider(ColliderId collider, BodyId body, Vec3 localPosition,
                                  Quat localRotation) {
    ColliderSlot* c = slot(collider);
    if (!c || !slot(body) || !finite(localPosition) || !finite(localRotation)) return false;
    if (c->body != kNone) detachCollider(collider);
    c->body = body.index;
    c->position = localPosition;
    c->rotation = normalised(localRotation);
    // The list entry and the pose must be in place before rebuildBody, which builds the compound
    // from them.
    bodies_[body.index].colliders.push_back(collider.index);
    updateColliderTransform(collider.index);
    refreshCollider(collider.index);
    rebuildBody(body.index);
    return true;
}

bool PhysicsScene::detachCollider(ColliderId collider) {
    ColliderSlot* c = slot(collider);
    if (!c || c->body == kNone) return false;
    const std::uint32_t body = c->body;
    BodySlot& b = bodies_[body];
    // Computed while the body link still holds. With the body at (5, 0, 0) turned 90 degrees about
    // z, local (1, 0, 0) turns to (0, 1, 0) and lands at (5, 1, 0).
    const btTransform world = btTransform(toBt(b.rotation), toBt(b.position)) *
                              btTransform(toBt(c->rotation), toBt(c->position));
    b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), collider.index),
                      b.colliders.end());
    c->body = kNone;
    c->position = fromBt(world.getOrigin());
    c->rotation = normalised(fromBt(world.getRotation()));
    // The body drops the shape before the collider is paired anew, as the two may now meet each
    // other.
    rebuildBody(body);
    updateColliderTransform(collider.index);
    refreshCollider(collider.index);
    return true;
}

// Moves the body at once without sweeping through the space between. The colliders follow at the
// end and are stamped as changed, so their trigger pairs are tested again.
bool PhysicsScene::setBodyPose(BodyId id, Vec3 position, Quat rotation) {
    BodySlot* b = slot(id);
    if (!b || !finite(position) || !finite(rotation)) return false;
    b->position = position;
    b->rotation = normalised(rotation);
    if (b->sim) {
        const btTransform t(toBt(b->rotation), toBt(b->position));
        b->sim->setWorldTransform(t);
        // A kinematic body keeps its previous pose so the step derives its velocity; with no
        // dynamic body to push there is nothing to derive it for.
        if (b->type == BodyType::Dynamic || dynamicCount_ == 0) {
            b->sim->setInterpolationWorldTransform(t);
        }
        if (b->type == BodyType::Dynamic) b->sim->activate(true);
        if (b->sim->getBroadphaseHandle()) world_->updateSingleAabb(b->sim.get());
    }
    for (const std::uint32_t ci : b->colliders)
        updateColliderTransform(ci);
    return true;
}

Vec3 PhysicsScene::bodyPosition(BodyId id) const {
    const BodySlot* b = slot(id);
    return b ? b->position : Vec3(0.f);
}

Quat PhysicsScene::bodyRotation(BodyId id) const {
    const BodySlot* b = slot(id);
    return b ? b->rotation : Quat(1.f, 0.f, 0.f, 0.f);
}

bool PhysicsScene::setBodyType(BodyId id, BodyType type) {
    BodySlot* b = slot(id);
    if (!b) return false;
    if (b->type == type) return true;
    const BodyType old = b->type;
    if (old == BodyType::Dynamic) --dynamicCount_;
    if (type == BodyType::Dynamic) ++dynamicCount_;
    // Set before the branches, because createSim, configureSim and the filter read it. Between
    // dynamic and kinematic the rigid body is kept, and the colliders' own pairs do not depend on
    // which of the two it is.
    b->type = type;
    if (type == BodyType::Static) {
        destroySim(id.index);
        refreshBodyColliders(id.index);
    } else if (old == BodyType::Static) {
        createSim(id.index);
        refreshBodyColliders(id.index);
    } else {
        configureSim(id.index);
        rebuildBody(id.index);
    }
    return true;
}

BodyType PhysicsScene::bodyType(BodyId id) const {
    const BodySlot* b = slot(id);
    return b ? b->type : BodyType::Static;
}

bool PhysicsScene::setBodyMass(BodyId id, float mass) {
    BodySlot* b = slot(id);
    // Written as a negated comparison so that NaN is refused too. For static and kinematic bodies
    // the mass is just stored, and configureSim applies it once they turn dynamic.
    if (!b || !(mass > 0.f) || !std::isfinite(mass)) return false;
    b->mass = mass;
    if (b->sim && b->type == BodyType::Dynamic) {
        btVector3 inertia(0.f, 0.f, 0.f);
        b->compound->calculateLocalInertia(mass, inertia);
        b->sim->setMassProps(mass, inertia);
        b->sim->updateInertiaTensor();
    }
    return true;
}

bool PhysicsScene::setBodyGravity(BodyId id, bool useGravity) {
    BodySlot* b = slot(id);
    if (!b) return false;
    b->useGravity = useGravity;
    if (b->sim) {
        const int flags = b->sim->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
        b->sim->setFlags(useGravity ? flags : (flags | BT_DISABLE_WORLD_GRAVITY));
        const bool pulled = useGravity && b->type == BodyType::Dynamic;
        // The flag shields the body from later changes of world gravity but does not alter the
        // pull it has now, so the vector is set as well. Waking it lets a sleeping body start to
        // fall.
        b->sim->setGravity(pulled ? world_->getGravity() : btVector3(0.f, 0.f, 0.f));
        if (b->type == BodyType::Dynamic) b->sim->activate(true);
    }
    return true;
}

bool PhysicsScene::setBodyFreezeRotation(BodyId id, bool freeze) {
    BodySlot* b = slot(id);
    if (!b) return false;
    b->freezeRotation = freeze;
    if (b->sim) {
        b->sim->setAngularFactor(freeze ? 0.f : 1.f);
        // The factor only scales turning impulses still to come; spin already present would go on.
        if (freeze) b->sim->setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    }
    return true;
}

// A dynamic body has a rigid body, so the type check also covers b->sim. Waking matters because
// Bullet does not move sleeping bodies.
bool PhysicsScene::setVelocity(BodyId id, Vec3 velocity) {
    BodySlot* b = slot(id);
    if (!b || b->type != BodyType::Dynamic || !finite(velocity)) return false;
    b->sim->setLinearVelocity(toBt(velocity));
    b->sim->activate(true);
    return true;
}

Vec3 PhysicsScene::velocity(BodyId id) const {
    const BodySlot* b = slot(id);
    return b && b->sim ? fromBt(b->sim->getLinearVelocity()) : Vec3(0.f);
}

bool PhysicsScene::setAngularVelocity(BodyId id, Vec3 velocity) {
    BodySlot* b = slot(id);
    if (!b || b->type != BodyType::Dynamic || !finite(velocity)) return false;
    b->sim->setAngularVelocity(toBt(velocity));
    b->sim->activate(true);
    return true;
}

bool PhysicsScene::addForce(BodyId id, Vec3 force) {
    BodySlot* b = slot(id);
    if (!b || b->type != BodyType::Dynamic || !finite(force)) return false;
    // Forces add up and act over the step's duration, unlike addImpulse, which changes the
    // velocity at once: an impulse of 6 on a mass of 2 adds 3.
    b->sim->applyCentralForce(toBt(force));
    b->sim->activate(true);
    return true;
}

bool PhysicsScene::addImpulse(BodyId id, Vec3 impulse) {
    BodySlot* b = slot(id);
    if (!b || b->type != BodyType::Dynamic || !finite(impulse)) return false;
    b->sim->applyCentralImpulse(toBt(impulse));
    b->sim->activate(true);
    return true;
}

// Copies simulated poses back into the slots and on to the colliders. Sleeping bodies are skipped,
// so their colliders are not stamped as changed and their trigger pairs need no new test.
void PhysicsScene::syncDynamicBodies() {
    for (BodySlot& b : bodies_) {
        if (!b.alive || b.type != BodyType::Dynamic || !b.sim) continue;
        const bool active = b.sim->isActive();
        // One more sync after falling asleep picks up the last bit of motion.
        if (active || b.wasActive) {
            const btTransform& t = b.sim->getWorldTransform();
            b.position = fromBt(t.getOrigin());
            b.rotation = normalised(fromBt(t.getRotation()));
            for (const std::uint32_t ci : b.colliders)
                updateColliderTransform(ci);
        }
        b.wasActive = active;
    }
}

}  // namespace engine
