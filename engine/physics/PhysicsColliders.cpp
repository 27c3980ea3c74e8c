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

constexpr float kBoxMargin = 0.04f;

std::unique_ptr<btConvexShape> makeShape(const ColliderShape& shape) {
    switch (shape.kind()) {
        case ShapeKind::Box: {
            const glm::vec3 half = shape.halfExtents();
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

    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= 0.f) touching = true;
    }

    bool touching = false;
};

// --- Pair filter and tracker ------------------------------------------------------------------

bool PhysicsScene::BroadphaseFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                             btBroadphaseProxy* p1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const int k0 = o0->getUserIndex2();
    const int k1 = o1->getUserIndex2();
    if (k0 == kColliderKind && k1 == kColliderKind) {
        const ColliderSlot& a = m_scene.m_colliders[static_cast<std::size_t>(o0->getUserIndex())];
        const ColliderSlot& b = m_scene.m_colliders[static_cast<std::size_t>(o1->getUserIndex())];
        if (!a.trigger && !b.trigger) return false;
        if (a.body != kNone && a.body == b.body) return false;
        return (m_scene.meetMask(a.layer) >> b.layer) & 1u;
    }
    if (k0 == kSimKind && k1 == kSimKind) {
        const BodySlot& a = m_scene.m_bodies[static_cast<std::size_t>(o0->getUserIndex())];
        const BodySlot& b = m_scene.m_bodies[static_cast<std::size_t>(o1->getUserIndex())];
        if (a.type != BodyType::Dynamic && b.type != BodyType::Dynamic) return false;
        return (a.layerBits & b.layerMask) != 0;
    }
    const btCollisionObject* simObject = k0 == kSimKind ? o0 : o1;
    const btCollisionObject* colliderObject = k0 == kSimKind ? o1 : o0;
    if (simObject->getUserIndex2() != kSimKind || !isCollider(colliderObject)) return false;
    const BodySlot& body = m_scene.m_bodies[static_cast<std::size_t>(simObject->getUserIndex())];
    const ColliderSlot& c =
        m_scene.m_colliders[static_cast<std::size_t>(colliderObject->getUserIndex())];
    if (body.type != BodyType::Dynamic || c.trigger) return false;
    // A moving body's colliders touch others through that body's own simulated shape.
    if (c.body != kNone && m_scene.m_bodies[c.body].type != BodyType::Static) return false;
    return (body.layerMask >> c.layer) & 1u;
}

bool PhysicsScene::PairTracker::colliderPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1,
                                             std::uint32_t& a, std::uint32_t& b) {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!isCollider(o0) || !isCollider(o1)) return false;
    a = static_cast<std::uint32_t>(o0->getUserIndex());
    b = static_cast<std::uint32_t>(o1->getUserIndex());
    return true;
}

btBroadphasePair* PhysicsScene::PairTracker::addOverlappingPair(btBroadphaseProxy* p0,
                                                                btBroadphaseProxy* p1) {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    if (m_scene.m_shuttingDown || !colliderPair(p0, p1, a, b)) return nullptr;
    bool inserted = false;
    PairTable::Entry& e = m_scene.m_pairs[m_scene.m_pairs.insert(a, b, inserted)];
    if (inserted) {
        ++m_scene.m_colliders[a].pairCount;
        ++m_scene.m_colliders[b].pairCount;
    } else if (e.gone) {
        e.gone = false;
        --m_scene.m_goneCount;
    }
    e.tested = false;
    return nullptr;
}

void* PhysicsScene::PairTracker::removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1,
                                                       btDispatcher*) {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    if (m_scene.m_shuttingDown || !colliderPair(p0, p1, a, b)) return nullptr;
    const std::size_t i = m_scene.m_pairs.find(a, b);
    if (i == PairTable::npos) return nullptr;
    PairTable::Entry& e = m_scene.m_pairs[i];
    const bool silent = a == m_scene.m_silent || b == m_scene.m_silent;
    if (e.overlapping && !silent) {
        if (!e.gone) {
            e.gone = true;
            ++m_scene.m_goneCount;
        }
    } else {
        m_scene.eraseEntry(i);
    }
    return nullptr;
}

// --- Collider slots ---------------------------------------------------------------------------

btTransform PhysicsScene::localPose(const ColliderSlot& c) const {
    const btTransform pose(toBt(c.rotation), toBt(c.position));
    return btTransform(pose.getBasis(), pose * toBt(c.centre));
}

btTransform PhysicsScene::colliderTransform(const ColliderSlot& c) const {
    if (c.body == kNone) return localPose(c);
    const BodySlot& b = m_bodies[c.body];
    return btTransform(toBt(b.rotation), toBt(b.position)) * localPose(c);
}

void PhysicsScene::updateColliderTransform(std::uint32_t index) {
    ColliderSlot& c = m_colliders[index];
    c.object->setWorldTransform(colliderTransform(c));
    if (c.inWorld) refreshBounds(c.object.get());
    c.changedEpoch = m_epoch;
}

void PhysicsScene::refreshBounds(btCollisionObject* object) {
    // Exact boxes, unlike Bullet's updateSingleAabb which pads them by the contact threshold:
    // padded walls set end to end hand every sweep along them twice the candidates. Simulated
    // bodies keep Bullet's padding, which is all their contacts need.
    btVector3 min;
    btVector3 max;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
    m_broadphase->setAabb(object->getBroadphaseHandle(), min, max, m_dispatcher.get());
}

void PhysicsScene::applyColliderFlags(ColliderSlot& c) {
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
}

void PhysicsScene::insertCollider(std::uint32_t index) {
    ColliderSlot& c = m_colliders[index];
    c.object->setWorldTransform(colliderTransform(c));
    // Pairs appear now, untested: an overlap found by the next step is an entry.
    m_world->addCollisionObject(c.object.get());
    c.inWorld = true;
    c.changedEpoch = m_epoch;
}

void PhysicsScene::withdrawCollider(std::uint32_t index) {
    ColliderSlot& c = m_colliders[index];
    if (c.inWorld) {
        m_silent = index;
        m_world->removeCollisionObject(c.object.get());
        m_silent = kNone;
        c.inWorld = false;
    }
    purgePairs(index);
    markDropped(index);
}

void PhysicsScene::refreshCollider(std::uint32_t index) {
    ColliderSlot& c = m_colliders[index];
    if (!c.inWorld) return;
    // Re-creating the proxy re-runs the pair filter; overlapping pairs that survive keep their
    // state, the others end with an exit at the next step.
    m_world->refreshBroadphaseProxy(c.object.get());
    c.changedEpoch = m_epoch;
}

void PhysicsScene::purgePairs(std::uint32_t index) {
    if (m_colliders[index].pairCount == 0) return;
    for (std::size_t i = 0; i < m_pairs.size();) {
        if (m_pairs[i].a == index || m_pairs[i].b == index) {
            eraseEntry(i);
        } else {
            ++i;
        }
    }
}

void PhysicsScene::eraseEntry(std::size_t entry) {
    const PairTable::Entry& e = m_pairs[entry];
    --m_colliders[e.a].pairCount;
    --m_colliders[e.b].pairCount;
    if (e.gone) --m_goneCount;
    m_pairs.eraseAt(entry);
}

void PhysicsScene::markDropped(std::uint32_t index) {
    const ColliderId id{index, m_colliders[index].generation};
    dropTriggerEvents(id);
}

void PhysicsScene::dropTriggerEvents(ColliderId id) {
    for (TriggerEvent& e : m_events) {
        if (e.first == id || e.second == id) e.dropped = true;
    }
}

void PhysicsScene::rebuildShape(std::uint32_t index) {
    ColliderSlot& c = m_colliders[index];
    // The old shape lives until nothing refers to it any more.
    std::unique_ptr<btConvexShape> old = std::move(c.btShape);
    c.btShape = makeShape(c.shape);
    c.object->setCollisionShape(c.btShape.get());
    if (c.body != kNone) rebuildBody(c.body);
    refreshCollider(index);
    c.changedEpoch = m_epoch;
}

// --- Colliders --------------------------------------------------------------------------------

ColliderId PhysicsScene::addCollider(const ColliderDesc& d) {
    if (!d.shape.isValid() || d.layer < 0 || d.layer > 31 || !finite(d.position) ||
        !finite(d.centre) || !finite(d.rotation)) {
        return {};
    }
    std::uint32_t body = kNone;
    if (d.body.valid()) {
        if (!slot(d.body)) return {};
        body = d.body.index;
    }
    std::uint32_t index = 0;
    if (!m_freeColliders.empty()) {
        index = m_freeColliders.back();
        m_freeColliders.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_colliders.size());
        m_colliders.emplace_back();
    }
    ColliderSlot& c = m_colliders[index];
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
    c.changedEpoch = m_epoch;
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
    if (body != kNone) m_bodies[body].colliders.push_back(index);
    if (c.enabled) insertCollider(index);
    if (body != kNone) rebuildBody(body);
    ++m_colliderCount;
    return {index, c.generation};
}

bool PhysicsScene::removeCollider(ColliderId id) {
    ColliderSlot* c = slot(id);
    if (!c) return false;
    const std::uint32_t index = id.index;
    withdrawCollider(index);
    if (c->body != kNone) {
        const std::uint32_t body = c->body;
        std::vector<std::uint32_t>& list = m_bodies[body].colliders;
        list.erase(std::remove(list.begin(), list.end(), index), list.end());
        c->body = kNone;
        rebuildBody(body);
    }
    c->object.reset();
    c->btShape.reset();
    c->alive = false;
    ++c->generation;
    m_freeColliders.push_back(index);
    --m_colliderCount;
    return true;
}

bool PhysicsScene::isValid(ColliderId id) const {
    return slot(id) != nullptr;
}

bool PhysicsScene::setColliderEnabled(ColliderId id, bool enabled) {
    ColliderSlot* c = slot(id);
    if (!c) return false;
    if (c->enabled == enabled) return true;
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

bool PhysicsScene::setColliderPose(ColliderId id, glm::vec3 position, glm::quat rotation) {
    ColliderSlot* c = slot(id);
    if (!c || !finite(position) || !finite(rotation)) return false;
    rotation = normalised(rotation);
    if (c->position == position && c->rotation == rotation) return true;
    c->position = position;
    c->rotation = rotation;
    updateColliderTransform(id.index);
    if (c->body != kNone) updateBodyChild(c->body, id.index);
    return true;
}

glm::vec3 PhysicsScene::colliderPosition(ColliderId id) const {
    const ColliderSlot* c = slot(id);
    return c ? c->position : glm::vec3(0.f);
}

glm::quat PhysicsScene::colliderRotation(ColliderId id) const {
    const ColliderSlot* c = slot(id);
    return c ? c->rotation : glm::quat(1.f, 0.f, 0.f, 0.f);
}

glm::vec3 PhysicsScene::colliderWorldCentre(ColliderId id) const {
    const ColliderSlot* c = slot(id);
    return c ? toGlm(c->object->getWorldTransform().getOrigin()) : glm::vec3(0.f);
}

bool PhysicsScene::setColliderShape(ColliderId id, const ColliderShape& shape) {
    ColliderSlot* c = slot(id);
    if (!c || !shape.isValid()) return false;
    c->shape = shape;
    rebuildShape(id.index);
    return true;
}

bool PhysicsScene::setColliderCentre(ColliderId id, glm::vec3 centre) {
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
    refreshCollider(id.index);
    if (c->body != kNone) rebuildBody(c->body);
    return true;
}

bool PhysicsScene::setColliderLayer(ColliderId id, int layer) {
    ColliderSlot* c = slot(id);
    if (!c || layer < 0 || layer > 31) return false;
    if (c->layer == layer) return true;
    c->layer = layer;
    refreshCollider(id.index);
    if (c->body != kNone) rebuildBody(c->body);
    return true;
}

ColliderShape PhysicsScene::colliderShape(ColliderId id) const {
    const ColliderSlot* c = slot(id);
    return c ? c->shape : ColliderShape{};
}

bool PhysicsScene::colliderIsTrigger(ColliderId id) const {
    const ColliderSlot* c = slot(id);
    return c && c->trigger;
}

int PhysicsScene::colliderLayer(ColliderId id) const {
    const ColliderSlot* c = slot(id);
    return c ? c->layer : 0;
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
    return {c->body, m_bodies[c->body].generation};
}

// --- Trigger events ---------------------------------------------------------------------------

bool PhysicsScene::shapesOverlap(const btCollisionObject* a, const btCollisionObject* b) const {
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
    btCollisionAlgorithm* algorithm =
        m_dispatcher->findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return false;
    OverlapResult result(&wa, &wb);
    algorithm->processCollision(&wa, &wb, m_world->getDispatchInfo(), &result);
    algorithm->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(algorithm);
    return result.touching;
}

void PhysicsScene::pushEvent(std::vector<TriggerEvent>& out, TriggerPhase phase, std::uint32_t a,
                             std::uint32_t b) const {
    if (!m_colliders[a].trigger && m_colliders[b].trigger) std::swap(a, b);
    TriggerEvent e;
    e.phase = phase;
    e.first = {a, m_colliders[a].generation};
    e.second = {b, m_colliders[b].generation};
    e.firstUserId = m_colliders[a].userId;
    e.secondUserId = m_colliders[b].userId;
    out.push_back(e);
}

void PhysicsScene::findTriggerEvents() {
    m_events.clear();
    m_entries.clear();
    for (std::size_t i = 0; i < m_pairs.size();) {
        PairTable::Entry& e = m_pairs[i];
        if (e.gone) {
            pushEvent(m_events, TriggerPhase::Exit, e.a, e.b);
            eraseEntry(i);  // the last entry moves to i: look at i again
            continue;
        }
        const ColliderSlot& a = m_colliders[e.a];
        const ColliderSlot& b = m_colliders[e.b];
        // Only pairs with a side that changed since their last test can change state, so
        // static triggers next to static colliders cost nothing after their first step.
        if (!e.tested || a.changedEpoch > e.testedEpoch || b.changedEpoch > e.testedEpoch) {
            const bool now = shapesOverlap(a.object.get(), b.object.get());
            ++m_stats.pairTests;
            e.tested = true;
            e.testedEpoch = m_epoch;
            if (now != e.overlapping) {
                e.overlapping = now;
                pushEvent(now ? m_entries : m_events,
                          now ? TriggerPhase::Enter : TriggerPhase::Exit, e.a, e.b);
            }
        }
        ++i;
    }
    m_events.insert(m_events.end(), m_entries.begin(), m_entries.end());
    ++m_epoch;
}

}  // namespace engine
