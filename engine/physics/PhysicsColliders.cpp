// PhysicsScene: colliders, the broadphase pairs among them and the trigger events found there.
#include "engine/physics/PhysicsSceneInternal.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

namespace engine {

using namespace physics_detail;

namespace {

// Upper limit for the margin. A smallest half extent of 0.5 would allow 0.125 and is cut to 0.04;
// one of 0.02 gets 0.005. The limit takes over from 0.16 up.
constexpr float kBoxMargin = 0.04f;

// Gives null for a kind outside the switch, so callers check the shape with isValid first. The
// caller owns the result and must keep it alive while a collision object or compound points to it.
std::unique_ptr<btConvexShape> makeShape(const ColliderShape& shape) {
    switch (shape.kind()) {
        case ShapeKind::Box: {
            const Vec3 half = shape.halfExtents();
            auto box = std::make_unique<btBoxShape>(toBt(half));
            // Bullet keeps a box's margin inside its half extents: thin boxes need a thin one.
            box->setMargin(
                std::min(kBoxMargin, 0.25f * std::min(half.x, std::min(half.y, half.z))));
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(shape.radius());
        case ShapeKind::Capsule:
            // Bullet's height is the straight part only.
            return std::make_unique<btCapsuleShape>(shape.radius(), shape.cylinderHeight());
    }
    return nullptr;
}

}  // namespace

/// Records whether the closest-point query found the shapes touching or overlapping.
class PhysicsScene::OverlapResult : public btManifoldResult {
public:
    OverlapResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btManifoldResult(a, b) {}

    // The depth is a signed distance: -0.01 and 0 count as touching, 0.02 does not, and a
    // closest-point query may well report such gaps. One touching point is enough, as the flag is
    // not reset, and the points themselves are not kept.
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= 0.f) touching = true;
    }

    bool touching = false;
};

// --- Pair filter and tracker ------------------------------------------------------------------

bool PhysicsScene::BroadphaseFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                             btBroadphaseProxy* p1) const {
    // Three cases follow: two colliders, which matter for trigger events; two simulated bodies,
    // which collide; and a simulated body against a lone collider. The second user index tells the
    // kinds apart, the first is the slot.
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const int k0 = o0->getUserIndex2();
    const int k1 = o1->getUserIndex2();
    if (k0 == kColliderKind && k1 == kColliderKind) {
        const ColliderSlot& a = scene_.colliders_[static_cast<std::size_t>(o0->getUserIndex())];
        const ColliderSlot& b = scene_.colliders_[static_cast<std::size_t>(o1->getUserIndex())];
        // Two solid colliders have no event to report, and a body's own colliders do not trigger
        // each other.
        if (!a.trigger && !b.trigger) return false;
        if (a.body != kNone && a.body == b.body) return false;
        // With a mask of 40, layers 3 and 5, a collider on layer 5 gives 40 >> 5 = 1 and passes;
        // on layer 4 it gives 2, whose lowest bit is 0.
        return (scene_.meetMask(a.layer) >> b.layer) & 1u;
    }
    if (k0 == kSimKind && k1 == kSimKind) {
        const BodySlot& a = scene_.bodies_[static_cast<std::size_t>(o0->getUserIndex())];
        const BodySlot& b = scene_.bodies_[static_cast<std::size_t>(o1->getUserIndex())];
        // Neither of two kinematic bodies could be pushed, so contacts between them would have no
        // effect.
        if (a.type != BodyType::Dynamic && b.type != BodyType::Dynamic) return false;
        // Passes when at least one layer of a is among those b's colliders meet. A body with just
        // the placeholder has 0 in both and meets nothing.
        return (a.layerBits & b.layerMask) != 0;
    }
    // If neither object is a simulated body, o1 lands in simObject and the kind check below turns
    // the pair away.
    const btCollisionObject* simObject = k0 == kSimKind ? o0 : o1;
    const btCollisionObject* colliderObject = k0 == kSimKind ? o1 : o0;
    if (simObject->getUserIndex2() != kSimKind || !isCollider(colliderObject)) return false;
    const BodySlot& body = scene_.bodies_[static_cast<std::size_t>(simObject->getUserIndex())];
    const ColliderSlot& c =
        scene_.colliders_[static_cast<std::size_t>(colliderObject->getUserIndex())];
    // Triggers meet a body through its colliders, in the first case above, and a kinematic body is
    // not stopped by scenery.
    if (body.type != BodyType::Dynamic || c.trigger) return false;
    // A moving body's colliders touch others through that body's own simulated shape.
    if (c.body != kNone && scene_.bodies_[c.body].type != BodyType::Static) return false;
    return (body.layerMask >> c.layer) & 1u;
}

// Fills a and b only when both objects are colliders. Their order is left open, since PairTable
// sorts them.
bool PhysicsScene::PairTracker::colliderPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1,
                                             std::uint32_t& a, std::uint32_t& b) {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!isCollider(o0) || !isCollider(o1)) return false;
    a = static_cast<std::uint32_t>(o0->getUserIndex());
    b = static_cast<std::uint32_t>(o1->getUserIndex());
    return true;
}

// Mirrors the broadphase's collider pairs in pairs_ and tests nothing yet. It returns null because
// the entry lives in the table and not in a Bullet pair.
btBroadphasePair* PhysicsScene::PairTracker::addOverlappingPair(btBroadphaseProxy* p0,
                                                                btBroadphaseProxy* p1) {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    if (scene_.shuttingDown_ || !colliderPair(p0, p1, a, b)) return nullptr;
    bool inserted = false;
    PairTable::Entry& e = scene_.pairs_[scene_.pairs_.insert(a, b, inserted)];
    // pairCount is the number of table entries that name a collider, so each insertion is matched
    // by the decrement in eraseEntry.
    if (inserted) {
        ++scene_.colliders_[a].pairCount;
        ++scene_.colliders_[b].pairCount;
    } else if (e.gone) {
        // The boxes met again before the exit was reported, so it is called off and the overlap
        // counts as unbroken. If the shapes have parted after all, the new test forced below
        // reports the exit.
        e.gone = false;
        --scene_.goneCount_;
    }
    e.tested = false;
    return nullptr;
}

// An overlapping pair stays in the table, marked gone, until findTriggerEvents has reported its
// exit. Other pairs go at once, as do those of the collider being withdrawn, which silent_ names.
void* PhysicsScene::PairTracker::removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1,
                                                       btDispatcher*) {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    if (scene_.shuttingDown_ || !colliderPair(p0, p1, a, b)) return nullptr;
    const std::size_t i = scene_.pairs_.find(a, b);
    if (i == PairTable::npos) return nullptr;
    PairTable::Entry& e = scene_.pairs_[i];
    const bool silent = a == scene_.silent_ || b == scene_.silent_;
    if (e.overlapping && !silent) {
        // Counts an entry once, so that goneCount_ matches the number of marked entries.
        if (!e.gone) {
            e.gone = true;
            ++scene_.goneCount_;
        }
    } else {
        scene_.eraseEntry(i);
    }
    return nullptr;
}

// --- Collider slots ---------------------------------------------------------------------------

btTransform PhysicsScene::localPose(const ColliderSlot& c) const {
    // The centre is offset in the collider's own turned frame: position (2, 0, 0), a 90 degree
    // turn about z and centre (1, 0, 0) put the origin at (2, 1, 0).
    const btTransform pose(toBt(c.rotation), toBt(c.position));
    return btTransform(pose.getBasis(), pose * toBt(c.centre));
}

btTransform PhysicsScene::colliderTransform(const ColliderSlot& c) const {
    // Without a body the stored pose is already in world space; with one it is relative to the
    // body.
    if (c.body == kNone) return localPose(c);
    const BodySlot& b = bodies_[c.body];
    return btTransform(toBt(b.rotation), toBt(b.position)) * localPose(c);
}

// Call after a change to the pose or centre of the collider, or to its body's pose. A disabled
// collider has no proxy and gets just the transform, which insertCollider works out again later.
void PhysicsScene::updateColliderTransform(std::uint32_t index) {
    ColliderSlot& c = colliders_[index];
    c.object->setWorldTransform(colliderTransform(c));
    if (c.inWorld) refreshBounds(c.object.get());
    // Later than the testedEpoch of pairs tested in earlier steps, so findTriggerEvents looks at
    // them again.
    c.changedEpoch = epoch_;
}

void PhysicsScene::refreshBounds(btCollisionObject* object) {
    // Exact boxes, unlike Bullet's updateSingleAabb which pads them by the contact threshold:
    // padded walls set end to end hand every sweep along them twice the candidates. Simulated
    // bodies keep Bullet's padding, which is all their contacts need.
    btVector3 min;
    btVector3 max;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
    broadphase_->setAabb(object->getBroadphaseHandle(), min, max, dispatcher_.get());
}

void PhysicsScene::applyColliderFlags(ColliderSlot& c) {
    // Builds the flags from nothing, so a collider that stops being a trigger also loses the
    // no-response flag.
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
}

void PhysicsScene::insertCollider(std::uint32_t index) {
    ColliderSlot& c = colliders_[index];
    // Set before the object is added, because its proxy takes its bounds from this transform.
    c.object->setWorldTransform(colliderTransform(c));
    // Pairs appear now, untested: an overlap found by the next step is an entry.
    world_->addCollisionObject(c.object.get());
    c.inWorld = true;
    c.changedEpoch = epoch_;
}

// Takes a collider out without exit events: silent_ makes the tracker erase the pairs Bullet
// reports during the removal, the purge catches entries already marked gone, and events found
// earlier are marked dropped. It also works on a collider that is not in the world.
void PhysicsScene::withdrawCollider(std::uint32_t index) {
    ColliderSlot& c = colliders_[index];
    if (c.inWorld) {
        silent_ = index;
        world_->removeCollisionObject(c.object.get());
        silent_ = kNone;
        c.inWorld = false;
    }
    purgePairs(index);
    markDropped(index);
}

// Dropping the old proxy marks overlapping pairs gone through the tracker; the new proxy offers
// the allowed ones again, which clears the mark. Change the layer, trigger or body before calling,
// as the filter reads them here.
void PhysicsScene::refreshCollider(std::uint32_t index) {
    ColliderSlot& c = colliders_[index];
    if (!c.inWorld) return;
    // Re-creating the proxy re-runs the pair filter; overlapping pairs that survive keep their
    // state, the others end with an exit at the next step.
    world_->refreshBroadphaseProxy(c.object.get());
    c.changedEpoch = epoch_;
}

void PhysicsScene::purgePairs(std::uint32_t index) {
    // Spares the walk over the whole table for a collider without pairs.
    if (colliders_[index].pairCount == 0) return;
    for (std::size_t i = 0; i < pairs_.size();) {
        if (pairs_[i].a == index || pairs_[i].b == index) {
            eraseEntry(i);
        } else {
            ++i;
        }
    }
}

void PhysicsScene::eraseEntry(std::size_t entry) {
    // The counters are settled first, since after eraseAt this reference names another entry or
    // none.
    const PairTable::Entry& e = pairs_[entry];
    --colliders_[e.a].pairCount;
    --colliders_[e.b].pairCount;
    if (e.gone) --goneCount_;
    pairs_.eraseAt(entry);
}

void PhysicsScene::markDropped(std::uint32_t index) {
    // Uses the current generation, so it has to run before removeCollider raises it.
    const ColliderId id{index, colliders_[index].generation};
    dropTriggerEvents(id);
}

void PhysicsScene::dropTriggerEvents(ColliderId id) {
    for (TriggerEvent& e : events_) {
        // The event is marked and not erased, so the others keep their places in events_ even
        // while somebody walks it.
        if (e.first == id || e.second == id) e.dropped = true;
    }
}

void PhysicsScene::rebuildShape(std::uint32_t index) {
    ColliderSlot& c = colliders_[index];
    // The old shape lives until nothing refers to it any more.
    std::unique_ptr<btConvexShape> old = std::move(c.btShape);
    c.btShape = makeShape(c.shape);
    c.object->setCollisionShape(c.btShape.get());
    // Until this call the body's compound still points to the old shape, which old keeps alive to
    // the end of the function.
    if (c.body != kNone) rebuildBody(c.body);
    refreshCollider(index);
    c.changedEpoch = epoch_;
}

// --- Colliders --------------------------------------------------------------------------------

ColliderId PhysicsScene::addCollider(const ColliderDesc& d) {
    // All checks come before a slot is taken, so a refused call changes nothing. The layer must
    // fit the 32-bit masks, hence 0 to 31.
    if (!d.shape.isValid() || d.layer < 0 || d.layer > 31 || !finite(d.position) ||
        !finite(d.centre) || !finite(d.rotation)) {
        return {};
    }
    std::uint32_t body = kNone;
    // An unset body id means a free collider, while a stale one is an error.
    if (d.body.valid()) {
        if (!slot(d.body)) return {};
        body = d.body.index;
    }
    std::uint32_t index = 0;
    if (!freeColliders_.empty()) {
        index = freeColliders_.back();
        freeColliders_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(colliders_.size());
        colliders_.emplace_back();
    }
    ColliderSlot& c = colliders_[index];
    c.alive = true;
    c.enabled = d.enabled;
    c.trigger = d.trigger;
    c.inWorld = false;
    c.layer = d.layer;
    c.body = body;
    c.shape = d.shape;
    c.centre = d.centre;
    c.position = d.position;
    c.rotation = normalised(d.rotation);
    c.userId = d.userId;
    c.userData = d.userData;
    c.changedEpoch = epoch_;
    c.pairCount = 0;
    c.btShape = makeShape(c.shape);
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.btShape.get());
    c.object->setUserIndex(static_cast<int>(index));
    c.object->setUserIndex2(kColliderKind);
    applyColliderFlags(c);
    // Asleep for good: Bullet leaves its box alone and we refresh it when the collider moves.
    c.object->forceActivationState(ISLAND_SLEEPING);
    c.object->setWorldTransform(colliderTransform(c));
    // Listed before rebuildBody, which takes the compound's children from this list.
    if (body != kNone) bodies_[body].colliders.push_back(index);
    if (c.enabled) insertCollider(index);
    if (body != kNone) rebuildBody(body);
    ++colliderCount_;
    return {index, c.generation};
}

// The order matters: pairs and events are dropped while the object and generation still stand, the
// body's compound lets go of the shape, and then the shape is freed. With the generation raised,
// an id {4, 2} no longer matches once slot 4 holds generation 3.
bool PhysicsScene::removeCollider(ColliderId id) {
    ColliderSlot* c = slot(id);
    if (!c) return false;
    const std::uint32_t index = id.index;
    withdrawCollider(index);
    if (c->body != kNone) {
        const std::uint32_t body = c->body;
        std::vector<std::uint32_t>& list = bodies_[body].colliders;
        list.erase(std::remove(list.begin(), list.end(), index), list.end());
        c->body = kNone;
        rebuildBody(body);
    }
    c->object.reset();
    c->btShape.reset();
    c->alive = false;
    ++c->generation;
    freeColliders_.push_back(index);
    --colliderCount_;
    return true;
}

bool PhysicsScene::isValid(ColliderId id) const {
    return slot(id) != nullptr;
}

bool PhysicsScene::setColliderEnabled(ColliderId id, bool enabled) {
    ColliderSlot* c = slot(id);
    if (!c) return false;
    if (c->enabled == enabled) return true;
    // Set before rebuildBody, which leaves out disabled colliders. Slot, shape and pose survive
    // disabling; the pairs do not, so an overlap found after enabling again is reported as a new
    // enter.
    c->enabled = enabled;
    if (enabled) {
        insertCollider(id.index);
    } else {
        withdrawCollider(id.index);
    }
    if (c->body != kNone) rebuildBody(c->body);
    return true;
}

bool PhysicsScene::colliderEnabled(ColliderId id) const {
    const ColliderSlot* c = slot(id);
    return c && c->enabled;
}

bool PhysicsScene::setColliderPose(ColliderId id, Vec3 position, Quat rotation) {
    ColliderSlot* c = slot(id);
    if (!c || !finite(position) || !finite(rotation)) return false;
    // Normalised before the comparison, so a scaled copy of the same rotation can count as
    // unchanged. Setting an unchanged pose leaves changedEpoch alone and costs no new pair tests.
    rotation = normalised(rotation);
    if (c->position == position && c->rotation == rotation) return true;
    c->position = position;
    c->rotation = rotation;
    updateColliderTransform(id.index);
    if (c->body != kNone) updateBodyChild(c->body, id.index);
    return true;
}

Vec3 PhysicsScene::colliderPosition(ColliderId id) const {
    const ColliderSlot* c = slot(id);
    return c ? c->position : Vec3(0.f);
}

Vec3 PhysicsScene::colliderWorldCentre(ColliderId id) const {
    const ColliderSlot* c = slot(id);
    // In world space with the centre offset included, whereas colliderPosition returns the stored
    // pose, which is relative to the body if there is one.
    return c ? fromBt(c->object->getWorldTransform().getOrigin()) : Vec3(0.f);
}

bool PhysicsScene::setColliderShape(ColliderId id, const ColliderShape& shape) {
    ColliderSlot* c = slot(id);
    if (!c || !shape.isValid()) return false;
    c->shape = shape;
    rebuildShape(id.index);
    return true;
}

bool PhysicsScene::setColliderCentre(ColliderId id, Vec3 centre) {
    ColliderSlot* c = slot(id);
    if (!c || !finite(centre)) return false;
    if (c->centre == centre) return true;
    c->centre = centre;
    updateColliderTransform(id.index);
    if (c->body != kNone) updateBodyChild(c->body, id.index);
    return true;
}

bool PhysicsScene::setColliderTrigger(ColliderId id, bool trigger) {
    ColliderSlot* c = slot(id);
    if (!c) return false;
    if (c->trigger == trigger) return true;
    c->trigger = trigger;
    applyColliderFlags(*c);
    // Pairs need at least one trigger, so turning this one solid ends its overlaps with solid
    // colliders, with an exit at the next step. The body is rebuilt since only solid colliders are
    // part of its compound.
    refreshCollider(id.index);
    if (c->body != kNone) rebuildBody(c->body);
    return true;
}

bool PhysicsScene::setColliderLayer(ColliderId id, int layer) {
    ColliderSlot* c = slot(id);
    if (!c || layer < 0 || layer > 31) return false;
    if (c->layer == layer) return true;
    c->layer = layer;
    // The layer counts twice: in the collider's own pairs, filtered anew here, and in the layer
    // masks of its body, which rebuildBody gathers again.
    refreshCollider(id.index);
    if (c->body != kNone) rebuildBody(c->body);
    return true;
}

bool PhysicsScene::colliderIsTrigger(ColliderId id) const {
    const ColliderSlot* c = slot(id);
    return c && c->trigger;
}

std::uint64_t PhysicsScene::colliderUserId(ColliderId id) const {
    const ColliderSlot* c = slot(id);
    return c ? c->userId : 0;
}

void* PhysicsScene::colliderUserData(ColliderId id) const {
    const ColliderSlot* c = slot(id);
    return c ? c->userData : nullptr;
}

BodyId PhysicsScene::colliderBody(ColliderId id) const {
    const ColliderSlot* c = slot(id);
    if (!c || c->body == kNone) return {};
    return {c->body, bodies_[c->body].generation};
}

// --- Trigger events ---------------------------------------------------------------------------

bool PhysicsScene::shapesOverlap(const btCollisionObject* a, const btCollisionObject* b) const {
    // Both colliders must be in the world to have a proxy. Table entries ensure that, since
    // withdrawCollider purges a collider's pairs.
    const btBroadphaseProxy* pa = a->getBroadphaseHandle();
    const btBroadphaseProxy* pb = b->getBroadphaseHandle();
    // Pairs linger in the broadphase a while after their boxes part: a cheap test first.
    if (!TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax)) {
        return false;
    }
    const btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(),
                                      -1, -1);
    const btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(),
                                      -1, -1);
    // A one-off query without a contact manifold: the algorithm is made for this test and hands
    // its points to OverlapResult.
    btCollisionAlgorithm* algorithm =
        dispatcher_->findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return false;
    OverlapResult result(&wa, &wb);
    algorithm->processCollision(&wa, &wb, world_->getDispatchInfo(), &result);
    // The dispatcher supplied the memory, so the destructor is called by hand and the block is
    // given back to the dispatcher, not deleted.
    algorithm->~btCollisionAlgorithm();
    dispatcher_->freeCollisionAlgorithm(algorithm);
    return result.touching;
}

void PhysicsScene::pushEvent(std::vector<TriggerEvent>& out, TriggerPhase phase, std::uint32_t a,
                             std::uint32_t b) const {
    // Puts the trigger first: solid 3 and trigger 7 give first = 7. If both or neither are
    // triggers, the smaller index stays first.
    if (!colliders_[a].trigger && colliders_[b].trigger) std::swap(a, b);
    TriggerEvent e;
    e.phase = phase;
    e.first = {a, colliders_[a].generation};
    e.second = {b, colliders_[b].generation};
    e.firstUserId = colliders_[a].userId;
    e.secondUserId = colliders_[b].userId;
    out.push_back(e);
}

// Turns changes of overlap since the last call into events, which last until the next call. Exits
// gather in events_ and enters in entries_, so that a reader sees exits first.
void PhysicsScene::findTriggerEvents() {
    events_.clear();
    entries_.clear();
    for (std::size_t i = 0; i < pairs_.size();) {
        PairTable::Entry& e = pairs_[i];
        if (e.gone) {
            pushEvent(events_, TriggerPhase::Exit, e.a, e.b);
            eraseEntry(i);  // the last entry moves to i: look at i again
            continue;
        }
        const ColliderSlot& a = colliders_[e.a];
        const ColliderSlot& b = colliders_[e.b];
        // Only pairs with a side that changed since their last test can change state, so
        // static triggers next to static colliders cost nothing after their first step.
        if (!e.tested || a.changedEpoch > e.testedEpoch || b.changedEpoch > e.testedEpoch) {
            const bool now = shapesOverlap(a.object.get(), b.object.get());
            ++stats_.pairTests;
            e.tested = true;
            // Tested at epoch 7, a pair is skipped until a side is stamped 8 or later. A move
            // stamped 8 brings one test at 8, and at 9 the pair rests again, since 8 > 8 fails.
            e.testedEpoch = epoch_;
            // Only a change makes an event, so shapes that stay in touch are not reported again.
            if (now != e.overlapping) {
                e.overlapping = now;
                pushEvent(now ? entries_ : events_, now ? TriggerPhase::Enter : TriggerPhase::Exit,
                          e.a, e.b);
            }
        }
        ++i;
    }
    events_.insert(events_.end(), entries_.begin(), entries_.end());
    // Raised after the last test, so that changes made from now on carry a later stamp than the
    // tests just done.
    ++epoch_;
}

}  // namespace engine
