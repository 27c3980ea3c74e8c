/*
 * Keeps a physics scene in step with the world's collider and body components. Components hold
 * their scene handle, their index in this system's lists and the values last sent, so a sync
 * passes on only what differs. A fixed step pushes fields and transforms, simulates, writes
 * dynamic poses back and then delivers trigger events, in that order. Ray casts and overlaps push
 * transforms first, so they see moves made since the last step. A collider belongs to the nearest
 * body at or above its object; one without an owner counts as static, and staticVersion_ rises
 * when such a solid changes what blocks navigation.
 */
#include "engine/physics/PhysicsSystem.h"

#include <string>

#include "engine/core/LoadStages.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

bool sameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind() == b.kind() && a.halfExtents() == b.halfExtents() && a.radius() == b.radius() &&
           a.height() == b.height();
}

// Layers are bits of a 32 bit mask, so 0..31 are the only shifts that fit.
bool validLayer(int layer) {
    return layer >= 0 && layer <= 31;
}

/// Only static solids that block navigation shape the walkable area.
bool shapesNavigation(bool trigger, bool navBlocking) {
    return !trigger && navBlocking;
}

/// Pose of a collider in the frame of its body's object (position in world units).
void localPose(const Collider& c, const SceneObject& bodyObject, Vec3& position, Quat& rotation) {
    // On the body's own object the result is the exact identity; computing it could leave rounding
    // errors in the rotation.
    if (&c.object() == &bodyObject) {
        position = Vec3(0);
        rotation = Quat(1, 0, 0, 0);
        return;
    }
    const Transform& body = bodyObject.transform();
    const Quat inverse = glm::inverse(body.rotation());
    // For an unrotated body at (10, 0, 0) and a collider at (12, 1, 0) this gives (2, 1, 0).
    position = inverse * (c.transform().position() - body.position());
    rotation = inverse * c.transform().rotation();
}

// Poses sent to the scene carry no scale, so the offset is scaled here, axis by axis: (0, 1, 0)
// under a scale of (2, 3, 2) becomes (0, 3, 0).
Vec3 scaledCentre(const Collider& c) {
    return c.center * c.transform().lossyScale();
}

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : WorldSystem(world) {
    colliders_.reserve(256);
    bodies_.reserve(16);
    idScratch_.reserve(64);
}

PhysicsSystem::~PhysicsSystem() {
    // Components outliving the system (a world torn down out of order) must not point into it.
    for (Collider* c : colliders_) {
        c->index_ = -1;
        c->id_ = {};
        c->owner_ = nullptr;
        c->ownerObject_ = nullptr;
    }
    for (BodyEntry& e : bodies_) {
        e.body->body_ = {};
        e.body->listIndex_ = -1;
        e.body->colliders_ = 0;
    }
}

// ---------------------------------------------------------------------------------- bodies

PhysicsSystem::BodyEntry PhysicsSystem::findOwner(const SceneObject& o) {
    // Goes from the object itself towards the root, so a body on the same object wins over one on
    // a parent. An entry with a null body means that there is no owner.
    for (const SceneObject* p = &o; p; p = p->parent())
        for (const auto& comp : p->components()) {
            // A body being destroyed may still be in the list; skipping it lets componentDestroyed
            // find the next owner further up.
            if (comp->destroyed()) continue;
            if (auto* body = dynamic_cast<ColliderBody*>(comp.get()))
                return {body, comp.get(), dynamic_cast<RigidBody*>(comp.get())};
        }
    return {};
}

// A RigidBody that is not pinned but still carries colliders counts as kinematic, as does a body
// component that is not a RigidBody.
BodyType PhysicsSystem::wantedType(const BodyEntry& e) {
    // pinned_ is set from onEnable to onDisable, which isActiveAndEnabled misses while a
    // component is being destroyed.
    return e.rigid && e.rigid->pinned_ && !e.rigid->isKinematic ? BodyType::Dynamic
                                                                : BodyType::Kinematic;
}

// The pointer leads into bodies_, so it is good only until an entry is added or removed.
PhysicsSystem::BodyEntry* PhysicsSystem::entryOf(ColliderBody* b) {
    if (!b || b->listIndex_ < 0) return nullptr;
    return &bodies_[static_cast<size_t>(b->listIndex_)];
}

// Creates the scene body on first need and does nothing if there is one, so addBody and the first
// collider that finds this owner may come in either order.
void PhysicsSystem::ensureBody(const BodyEntry& e) {
    ColliderBody& b = *e.body;
    if (b.body_.valid()) return;
    const Transform& t = e.component->transform();
    BodyDesc d;
    d.type = wantedType(e);
    d.position = t.position();
    d.rotation = t.rotation();
    if (e.rigid) {
        d.mass = e.rigid->mass;
        d.useGravity = e.rigid->useGravity;
        d.freezeRotation = e.rigid->freezeRotation;
    }
    b.body_ = scene_.addBody(d);
    if (!b.body_.valid()) {
        world_.log().error("physics: '" + e.component->object().path() +
                           "' has a pose that is not finite; its body is left out");
        return;
    }
    // Records what the scene was given, so that syncBody sends only later differences and does not
    // repeat the first pose.
    b.appliedType_ = d.type;
    b.appliedMass_ = d.mass;
    b.appliedGravity_ = d.useGravity;
    b.appliedFreeze_ = d.freezeRotation;
    b.syncedVersion_ = t.version();
    b.writtenPosition_ = d.position;
    b.writtenRotation_ = d.rotation;
    b.listIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(e);
}

// A body stays in the scene while a collider uses it or a RigidBody pins it; it goes when neither
// holds.
void PhysicsSystem::dropIfUnused(ColliderBody& b) {
    if (b.colliders_ > 0 || b.pinned_ || !b.body_.valid()) return;
    scene_.removeBody(b.body_);
    b.body_ = {};
    const auto index = static_cast<size_t>(b.listIndex_);
    // The last entry fills the gap and its component learns the new index: removing B from A, B, C
    // puts C in slot 1. If b is itself the last, it briefly gets its own index back, so -1 has to
    // be written afterwards.
    bodies_[index] = bodies_.back();
    bodies_[index].body->listIndex_ = static_cast<int>(index);
    bodies_.pop_back();
    b.listIndex_ = -1;
}

// Counts one collider out, then drops the body if that was the last one and nothing pins it.
void PhysicsSystem::release(ColliderBody& b) {
    if (b.colliders_ > 0) --b.colliders_;
    dropIfUnused(b);
}

void PhysicsSystem::addBody(RigidBody& b) {
    const LoadStages::Scope stage("physics");
    // Set before ensureBody, which picks the type through wantedType; an unpinned body would start
    // as kinematic.
    b.pinned_ = true;
    ensureBody({&b, &b, &b});
    // If a collider had already created the body, it did so before the pin; this switches it to
    // the type wanted now.
    refreshBody(b);
}

void PhysicsSystem::removeBody(RigidBody& b) {
    if (!b.pinned_) return;
    // Cleared first, because dropIfUnused keeps a pinned body.
    b.pinned_ = false;
    dropIfUnused(b);
    // Still carrying colliders: it follows its transform from now on.
    if (b.body_.valid()) refreshBody(b);
}

void PhysicsSystem::refreshBody(RigidBody& b) {
    if (BodyEntry* e = entryOf(&b)) syncBody(*e, true);
}

// Sends the pose whenever the transform's version differs, but the RigidBody's fields only when
// asked. Queries pass false, so a new mass waits for refreshBody or the next fixed step.
void PhysicsSystem::syncBody(BodyEntry& e, bool fields) {
    ColliderBody& b = *e.body;
    if (fields && e.rigid) {
        const RigidBody& r = *e.rigid;
        const BodyType type = wantedType(e);
        if (type != b.appliedType_) {
            scene_.setBodyType(b.body_, type);
            b.appliedType_ = type;
        }
        // A mass of zero or less is not passed on; the body keeps the last one it was given.
        if (r.mass != b.appliedMass_ && r.mass > 0) {
            scene_.setBodyMass(b.body_, r.mass);
            b.appliedMass_ = r.mass;
        }
        if (r.useGravity != b.appliedGravity_) {
            scene_.setBodyGravity(b.body_, r.useGravity);
            b.appliedGravity_ = r.useGravity;
        }
        if (r.freezeRotation != b.appliedFreeze_) {
            scene_.setBodyFreezeRotation(b.body_, r.freezeRotation);
            b.appliedFreeze_ = r.freezeRotation;
        }
    }
    const Transform& t = e.component->transform();
    const uint32_t version = t.version();
    // writeBack stores the version after its own write, so for a dynamic body a difference here
    // comes from another change to the transform.
    if (version == b.syncedVersion_) return;
    // Kinematic bodies follow their transform; a dynamic one whose transform other code moved
    // is teleported there.
    b.syncedVersion_ = version;
    b.writtenPosition_ = t.position();
    b.writtenRotation_ = t.rotation();
    scene_.setBodyPose(b.body_, b.writtenPosition_, b.writtenRotation_);
}

// Copies simulated poses to the transforms of dynamic bodies; kinematic ones are driven the other
// way, by syncBody.
void PhysicsSystem::writeBack() {
    for (BodyEntry& e : bodies_) {
        ColliderBody& b = *e.body;
        if (b.appliedType_ != BodyType::Dynamic) continue;
        const Vec3 p = scene_.bodyPosition(b.body_);
        const Quat q = scene_.bodyRotation(b.body_);
        Transform& t = e.component->transform();
        // A body at rest returns the same pose, so its transform is not written again.
        if (p != b.writtenPosition_ || q != b.writtenRotation_) {
            t.setPositionAndRotation(p, q);
            b.writtenPosition_ = p;
            b.writtenRotation_ = q;
        }
        // Read after the write; otherwise the next syncBody would take the simulation's own
        // movement for a teleport.
        b.syncedVersion_ = t.version();
    }
}

// ---------------------------------------------------------------------------------- colliders

void PhysicsSystem::staticChanged(const Collider& c) {
    // Reads owner_ as it is now, so callers that change the owner must mind when they call this.
    if (!c.owner_) ++staticVersion_;
}

// Registers a collider, as part of its owner body if it has one. When it is refused, index_ stays
// -1, which lets refreshCollider try again later.
void PhysicsSystem::addCollider(Collider& c) {
    const LoadStages::Scope stage("physics");
    if (c.index_ >= 0) return;
    if (!validLayer(c.layer)) {
        world_.log().error("physics: collider on '" + c.object().path() + "' has layer " +
                           std::to_string(c.layer) + ", outside 0..31; it uses layer 0");
        c.layer = 0;
    }
    ColliderDesc d;
    d.shape = c.shape();
    if (!d.shape.isValid()) {
        world_.log().error("physics: collider on '" + c.object().path() +
                           "' has a size that is not above zero; it is left out");
        return;
    }
    d.centre = scaledCentre(c);
    d.trigger = c.isTrigger;
    d.layer = c.layer;
    // The way back from a scene handle to the component: queries and event delivery cast this
    // pointer to Collider.
    d.userData = &c;
    const BodyEntry owner = findOwner(c.object());
    if (owner.body) ensureBody(owner);
    // If the scene refused the body, the collider still comes in, standing alone at its world
    // pose.
    const bool attached = owner.body && owner.body->body_.valid();
    if (attached) {
        d.body = owner.body->body_;
        localPose(c, owner.component->object(), d.position, d.rotation);
    } else {
        d.position = c.transform().position();
        d.rotation = c.transform().rotation();
    }
    c.id_ = scene_.addCollider(d);
    if (!c.id_.valid()) {
        world_.log().error("physics: collider on '" + c.object().path() +
                           "' could not be added (a pose or centre that is not finite)");
        // ensureBody may have created the body just for this collider; with no collider counted
        // and no pin it goes again.
        if (attached) dropIfUnused(*owner.body);
        return;
    }
    c.owner_ = attached ? owner.body : nullptr;
    c.ownerObject_ = attached ? &owner.component->object() : nullptr;
    if (attached) ++owner.body->colliders_;
    c.syncedParent_ = c.object().parent();
    c.syncedVersion_ = c.transform().version();
    // A record of what the scene now holds, against which applyFields and placeCollider compare.
    c.applied_ = {d.trigger, c.navBlocking, d.layer,    d.centre,
                  d.shape,   false,         d.position, d.rotation};
    c.index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    if (shapesNavigation(d.trigger, c.navBlocking)) staticChanged(c);
}

void PhysicsSystem::removeCollider(Collider& c) {
    if (c.index_ < 0) return;
    // Comes before owner_ is cleared below, as staticChanged would otherwise count a body's
    // collider as static.
    if (shapesNavigation(c.applied_.trigger, c.applied_.navBlocking)) staticChanged(c);
    scene_.removeCollider(c.id_);
    // The collider has left the scene by now, so a body dropped here does not first turn it into a
    // standalone collider.
    if (c.owner_) release(*c.owner_);
    const auto index = static_cast<size_t>(c.index_);
    // The last collider moves into the gap, so the order of the list is not stable. As with
    // bodies, -1 is written after the move, for the case where c is the last.
    colliders_[index] = colliders_.back();
    colliders_[index]->index_ = static_cast<int>(index);
    colliders_.pop_back();
    c.index_ = -1;
    c.id_ = {};
    c.owner_ = nullptr;
    c.ownerObject_ = nullptr;
}

void PhysicsSystem::refreshCollider(Collider& c) {
    if (c.index_ < 0) {
        // A collider refused for a bad size comes in once its size is fixed.
        if (c.isActiveAndEnabled()) addCollider(c);
        return;
    }
    applyFields(c);
}

// Sends each field that differs from applied_ and raises staticVersion_ at most once, however many
// have changed.
void PhysicsSystem::applyFields(Collider& c) {
    Collider::Applied& a = c.applied_;
    // Taken before the changes: a wall that becomes a trigger no longer shapes navigation, but it
    // did, so the version still has to rise.
    const bool shapedBefore = shapesNavigation(a.trigger, a.navBlocking);
    bool changed = false;
    if (c.isTrigger != a.trigger) {
        scene_.setColliderTrigger(c.id_, c.isTrigger);
        a.trigger = c.isTrigger;
        changed = true;
    }
    if (c.navBlocking != a.navBlocking) {
        a.navBlocking = c.navBlocking;
        changed = true;
    }
    // shapesNavigation does not look at the layer, so changed is left alone here.
    if (c.layer != a.layer) {
        if (validLayer(c.layer)) {
            scene_.setColliderLayer(c.id_, c.layer);
            a.layer = c.layer;
        } else {
            world_.log().error("physics: collider on '" + c.object().path() + "': layer " +
                               std::to_string(c.layer) + " is outside 0..31 and was refused");
            // Putting the old layer back makes both sides equal again, so the error is not logged
            // at each step.
            c.layer = a.layer;
        }
    }
    const ColliderShape shape = c.shape();
    if (!sameShape(shape, a.shape)) {
        if (shape.isValid()) {
            scene_.setColliderShape(c.id_, shape);
            a.shape = shape;
            a.badShape = false;
            changed = true;
        } else if (!a.badShape) {
            // A bad size keeps differing from a.shape, so without this flag the error would be
            // logged at each fixed step.
            a.badShape = true;
            world_.log().error("physics: collider on '" + c.object().path() +
                               "' got a size that is not above zero; it keeps its old one");
        }
    }
    const Vec3 centre = scaledCentre(c);
    // The offset includes the object's scale, so rescaling can change it while the center field
    // stays the same.
    if (centre != a.center) {
        scene_.setColliderCentre(c.id_, centre);
        a.center = centre;
        changed = true;
    }
    if (changed && (shapedBefore || shapesNavigation(a.trigger, a.navBlocking))) staticChanged(c);
}

// Sends the current pose, in the body's frame for an attached collider and in world space for a
// standalone one.
void PhysicsSystem::placeCollider(Collider& c) {
    if (c.owner_) {
        if (&c.object() == c.ownerObject_) return;  // rides at the body's origin
        Vec3 p;
        Quat q;
        localPose(c, *c.ownerObject_, p, q);
        scene_.setColliderPose(c.id_, p, q);
        return;
    }
    // Compared with what we gave last, exactly: a static solid that "moves" rebakes navigation.
    const Vec3 p = c.transform().position();
    const Quat q = c.transform().rotation();
    if (p == c.applied_.position && q == c.applied_.rotation) return;
    c.applied_.position = p;
    c.applied_.rotation = q;
    scene_.setColliderPose(c.id_, p, q);
    if (shapesNavigation(c.applied_.trigger, c.applied_.navBlocking)) staticChanged(c);
}

void PhysicsSystem::attach(Collider& c, const BodyEntry& owner) {
    ensureBody(owner);
    if (!owner.body->body_.valid()) return;
    Vec3 p;
    Quat q;
    localPose(c, owner.component->object(), p, q);
    // The count and owner_ change only once the scene has accepted the attachment, so the two
    // agree; after a refusal the collider stays standalone.
    if (!scene_.attachCollider(c.id_, owner.body->body_, p, q)) return;
    ++owner.body->colliders_;
    c.owner_ = owner.body;
    c.ownerObject_ = &owner.component->object();
}

void PhysicsSystem::detach(Collider& c) {
    if (!c.owner_) return;
    scene_.detachCollider(c.id_);
    // Kept aside because release needs the old body after the collider has let go of it, and may
    // drop that body.
    ColliderBody* old = c.owner_;
    c.owner_ = nullptr;
    c.ownerObject_ = nullptr;
    release(*old);
}

// Moves a collider to the body that findOwner names now, leaving the old one first. If it ends up
// without an owner, it gets its world pose.
void PhysicsSystem::reown(Collider& c) {
    const BodyEntry owner = findOwner(c.object());
    if (owner.body == c.owner_) return;
    const bool wasStatic = c.owner_ == nullptr;
    detach(c);
    if (owner.body) attach(c, owner);
    if (!c.owner_) placeCollider(c);
    // Gaining or losing an owner changes the static world; going from one body to another does
    // not. The counter is raised directly because staticChanged sees only the new owner and would
    // miss a static collider that has just joined a body.
    if (wasStatic != (c.owner_ == nullptr) &&
        shapesNavigation(c.applied_.trigger, c.applied_.navBlocking))
        ++staticVersion_;
}

// A body on root can own only colliders on root or below it, so the others are passed over.
void PhysicsSystem::ownersChanged(SceneObject& root) {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        if (&c.object() == &root || c.object().isDescendantOf(root)) reown(c);
    }
}

void PhysicsSystem::syncCollider(Collider& c, bool fields) {
    if (fields) applyFields(c);
    const uint32_t version = c.transform().version();
    if (version == c.syncedVersion_) return;
    c.syncedVersion_ = version;
    // A new parent can mean a new owner. This is settled before the collider is placed, because
    // the owner decides which frame its pose is in.
    if (c.object().parent() != c.syncedParent_) {
        c.syncedParent_ = c.object().parent();
        reown(c);
    }
    // A scale change shows in the version; the shape follows it at the next fixed step.
    placeCollider(c);
}

void PhysicsSystem::sync(bool fields) {
    // Bodies get a loop of their own: syncCollider can add or remove entries of bodies_ through
    // reown, which must not happen while this loop runs.
    for (BodyEntry& e : bodies_)
        syncBody(e, fields);
    for (size_t i = 0; i < colliders_.size(); ++i)
        syncCollider(*colliders_[i], fields);
}

void PhysicsSystem::syncTransforms() {
    const LoadStages::Scope stage("physics");
    sync(false);
}

// Lists the colliders without a body, triggers and those that do not block navigation included;
// the caller has to filter them.
void PhysicsSystem::staticColliders(std::vector<Collider*>& out) const {
    out.clear();
    for (Collider* c : colliders_)
        if (!c->owner_) out.push_back(c);
}

// ---------------------------------------------------------------------------------- queries

bool PhysicsSystem::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                            RaycastHit& hit, uint32_t layerMask) {
    // Moved transforms reach the scene before the ray does; changed fields such as a layer wait
    // for a refresh or the next fixed step.
    sync(false);
    SceneRayHit h;
    if (!scene_.raycast(origin, direction, maxDistance, layerMask, h)) return false;
    auto* c = static_cast<Collider*>(scene_.colliderUserData(h.collider));
    if (!c) return false;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    hit.collider = c;
    return true;
}

void PhysicsSystem::overlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& out,
                                  uint32_t layerMask, bool includeTriggers) {
    sync(false);
    out.clear();
    // idScratch_ is refilled by each call, which reuses its memory.
    scene_.overlapSphere(centre, radius, layerMask, includeTriggers, idScratch_);
    for (const ColliderId id : idScratch_)
        if (auto* c = static_cast<Collider*>(scene_.colliderUserData(id))) out.push_back(c);
}

// Sweeps the mover through the scene, then writes the result to the transform of its body, or to
// its own when it has none. An unregistered mover returns a default result.
MoveResult PhysicsSystem::moveCharacter(CharacterMover& mover, const Vec3& displacement) {
    if (mover.index_ < 0) return {};
    // Code may have placed the mover since the last step: start from where it is now.
    BodyEntry* e = entryOf(mover.owner_);
    if (e)
        syncBody(*e, false);
    else
        syncCollider(mover, false);
    MoveSettings settings;
    settings.skin = std::max(mover.skinWidth, 0.0f);
    settings.stepHeight = std::max(mover.stepOffset, 0.0f);
    settings.maxSlopeDegrees = mover.slopeLimit;
    const MoveResult r = scene_.moveCharacter(mover.id_, displacement, settings);
    if (e) {
        Transform& t = e->component->transform();
        if (r.moved != Vec3(0)) t.setPosition(r.position);
        // The scene has already made this move, so it is recorded as synced; otherwise the next
        // syncBody would send it again as a teleport.
        e->body->syncedVersion_ = t.version();
        e->body->writtenPosition_ = r.position;
    } else if (r.moved != Vec3(0)) {
        mover.transform().setPosition(r.position);
    }
    Collider& collider = mover;
    // Read after either write, so that syncCollider does not take the move for a new change.
    collider.syncedVersion_ = mover.transform().version();
    return r;
}

// ---------------------------------------------------------------------------------- the step

void PhysicsSystem::fixedStep(float dt) {
    const LoadStages::Scope stage("physics");
    // Fields and transforms go in first, so the step works with current values; writeBack comes
    // before delivery, so receivers find transforms at their simulated poses.
    sync(true);
    scene_.step(dt);
    writeBack();
    deliverTriggerEvents();
}

void PhysicsSystem::deliverTriggerEvents() {
    const std::vector<TriggerEvent>& events = scene_.triggerEvents();
    // Receivers may disable colliders as we go: the scene then marks their events dropped in
    // place, and the vector never changes size until the next step.
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].dropped) continue;
        auto* a = static_cast<Collider*>(scene_.colliderUserData(events[i].first));
        auto* b = static_cast<Collider*>(scene_.colliderUserData(events[i].second));
        // Two colliders on the same object do not report each other.
        if (!a || !b || &a->object() == &b->object()) continue;
        const bool enter = events[i].phase == TriggerPhase::Enter;
        deliver(i, *a, *b, enter);
        // The first delivery may have dropped the event; deliverTo looks at the flag again before
        // it calls a receiver.
        deliver(i, *b, *a, enter);
    }
}

// Tells the collider's own object first, then the object of its body if that is a different one.
void PhysicsSystem::deliver(size_t event, Collider& self, Collider& other, bool enter) {
    SceneObject& own = self.object();
    // Read before a receiver runs, since a callback may change the collider's owner.
    SceneObject* body = self.ownerObject_;
    if (!deliverTo(own, event, other, enter)) return;
    if (body && body != &own) deliverTo(*body, event, other, enter);
}

// Returns false once the event is dropped, which ends delivery for this side. An object that turns
// inactive ends only its own round and returns true, so the body's object still gets its turn.
bool PhysicsSystem::deliverTo(SceneObject& o, size_t event, Collider& other, bool enter) {
    const std::vector<TriggerEvent>& events = scene_.triggerEvents();
    // The size is read again each time round and components are fetched by index, so the loop
    // copes with a receiver that adds components.
    for (size_t k = 0; k < o.components().size(); ++k) {
        if (events[event].dropped) return false;
        if (!o.activeInHierarchy()) return true;
        Component& receiver = *o.components()[k];
        if (receiver.destroyed()) continue;
        world_.ensureStarted(receiver);
        // Checked again so that an event dropped during ensureStarted does not reach the receiver.
        if (events[event].dropped) return false;
        if (enter)
            receiver.onTriggerEnter(other);
        else
            receiver.onTriggerExit(other);
    }
    return !events[event].dropped;
}

void PhysicsSystem::componentDestroyed(Component& c) {
    // The two casts are independent: a component that is both leaves as a collider first, which
    // lowers its body's count, and then as a body.
    if (auto* collider = dynamic_cast<Collider*>(&c)) removeCollider(*collider);
    auto* body = dynamic_cast<ColliderBody*>(&c);
    if (!body) return;
    // Cleared first, so that release can drop the body when its last collider finds another owner.
    body->pinned_ = false;
    // The component reads as destroyed now, so its colliders find their next owner.
    if (body->colliders_ > 0) ownersChanged(c.object());
    // Needed for a body that only the pin kept; if release has already dropped it, this does
    // nothing.
    dropIfUnused(*body);
}

}  // namespace engine
