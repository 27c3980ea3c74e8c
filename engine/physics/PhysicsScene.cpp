#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace engine {
namespace {

// Kinds stored in btCollisionObject::m_userIndex2; m_userIndex holds the slot.
constexpr int kColliderKind = 1;
constexpr int kSimKind = 2;
constexpr std::uint32_t kNone = UINT32_MAX;
constexpr float kBoxMargin = 0.04f;
constexpr float kMaxRayLength = 1e5f;

btVector3 toBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

glm::quat normalised(const glm::quat& q) {
    const float len = glm::length(q);
    if (!(len > 1e-6f) || !std::isfinite(len)) return {1.f, 0.f, 0.f, 0.f};
    return q / len;
}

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

bool isCollider(const btCollisionObject* o) {
    return o->getUserIndex2() == kColliderKind;
}

void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Collider pairs exist only for triggers; findTriggerEvents tests them exactly.
    if (isCollider(o0) && isCollider(o1)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// --- Slots ------------------------------------------------------------------------------------

struct PhysicsScene::ColliderSlot {
    std::uint32_t generation = 0;
    bool alive = false;
    bool enabled = false;
    bool trigger = false;
    bool inWorld = false;
    int layer = 0;
    std::uint32_t body = kNone;
    ColliderShape shape;
    glm::vec3 centre{0.f};
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    std::uint64_t userId = 0;
    void* userData = nullptr;
    std::uint64_t changedEpoch = 0;
    std::uint32_t pairCount = 0;  // entries of m_pairs naming this collider
    std::unique_ptr<btConvexShape> btShape;
    std::unique_ptr<btCollisionObject> object;
};

struct PhysicsScene::BodySlot {
    std::uint32_t generation = 0;
    bool alive = false;
    BodyType type = BodyType::Static;
    float mass = 1.f;
    bool useGravity = true;
    bool freezeRotation = false;
    float linearDamping = 0.f;
    float angularDamping = 0.f;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    std::uint32_t layerBits = 0;  // layers of the solid colliders in the simulated shape
    std::uint32_t layerMask = 0;  // layers those meet
    bool wasActive = false;
    std::vector<std::uint32_t> colliders;
    std::vector<std::uint32_t> childColliders;  // collider of each child of `compound`
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> sim;
};

struct PhysicsScene::SweepHit {
    bool hit = false;
    float fraction = 1.f;
    btVector3 normal{0.f, 0.f, 0.f};
};

// --- Bullet callbacks -------------------------------------------------------------------------

/// Decides which broadphase pairs exist: collider pairs only when one is a trigger, simulated
/// bodies only against what they can touch. Keeps static triggers from pairing with walls
/// they never overlap and keeps the pair cache small.
class PhysicsScene::BroadphaseFilter : public btOverlapFilterCallback {
public:
    explicit BroadphaseFilter(const PhysicsScene& scene) : m_scene(scene) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int k0 = o0->getUserIndex2();
        const int k1 = o1->getUserIndex2();
        if (k0 == kColliderKind && k1 == kColliderKind) {
            const ColliderSlot& a =
                m_scene.m_colliders[static_cast<std::size_t>(o0->getUserIndex())];
            const ColliderSlot& b =
                m_scene.m_colliders[static_cast<std::size_t>(o1->getUserIndex())];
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
        const BodySlot& body =
            m_scene.m_bodies[static_cast<std::size_t>(simObject->getUserIndex())];
        const ColliderSlot& c =
            m_scene.m_colliders[static_cast<std::size_t>(colliderObject->getUserIndex())];
        if (body.type != BodyType::Dynamic || c.trigger) return false;
        // A moving body's colliders touch others through that body's own simulated shape.
        if (c.body != kNone && m_scene.m_bodies[c.body].type != BodyType::Static) return false;
        return (body.layerMask >> c.layer) & 1u;
    }

private:
    const PhysicsScene& m_scene;
};

/// Mirrors the broadphase's collider pairs into m_pairs. A pair that parts while overlapping is
/// kept as `gone` so the next step reports its exit, unless its collider is being withdrawn.
class PhysicsScene::PairTracker : public btOverlappingPairCallback {
public:
    explicit PairTracker(PhysicsScene& scene) : m_scene(scene) {}

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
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

    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1,
                                btDispatcher*) override {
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

    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}

private:
    static bool colliderPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, std::uint32_t& a,
                             std::uint32_t& b) {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!isCollider(o0) || !isCollider(o1)) return false;
        a = static_cast<std::uint32_t>(o0->getUserIndex());
        b = static_cast<std::uint32_t>(o1->getUserIndex());
        return true;
    }

    PhysicsScene& m_scene;
};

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

class PhysicsScene::RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const PhysicsScene& scene, const btVector3& from, const btVector3& to,
                std::uint32_t layerMask)
        : ClosestRayResultCallback(from, to), m_scene(scene), m_layerMask(layerMask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!isCollider(o)) return false;
        const ColliderSlot& c = m_scene.m_colliders[static_cast<std::size_t>(o->getUserIndex())];
        // No test for a collider around the origin: Bullet's convex casts never hit a shape
        // from inside, so such a ray passes through it (the ray tests hold Bullet to that).
        return !c.trigger && ((m_layerMask >> c.layer) & 1u);
    }

private:
    const PhysicsScene& m_scene;
    std::uint32_t m_layerMask;
};

/// Filters the mover's sweeps and keeps the first hit that blocks the motion.
class PhysicsScene::SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const PhysicsScene& scene, std::uint32_t self)
        : m_scene(scene),
          m_self(self),
          m_body(scene.m_colliders[self].body),
          m_meet(scene.meetMask(scene.m_colliders[self].layer)) {}

    void begin(const btVector3& direction) {
        m_direction = direction;
        m_closestHitFraction = 1.f;
        m_hit = false;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!isCollider(o)) return false;
        const auto index = static_cast<std::uint32_t>(o->getUserIndex());
        if (index == m_self) return false;
        const ColliderSlot& c = m_scene.m_colliders[index];
        if (c.trigger) return false;
        if (m_body != kNone && c.body == m_body) return false;
        return (m_meet >> c.layer) & 1u;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        const btVector3 n =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A sweep from a touching position reports the surface it slides along at fraction 0:
        // only surfaces facing against the motion block it.
        if (n.dot(m_direction) > -1e-3f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_normal = n;
            m_hit = true;
        }
        return m_closestHitFraction;
    }

    const btConvexShape* shape() const { return m_scene.m_colliders[m_self].btShape.get(); }

    bool m_hit = false;
    btVector3 m_normal{0.f, 0.f, 0.f};

private:
    const PhysicsScene& m_scene;
    std::uint32_t m_self;
    std::uint32_t m_body;
    std::uint32_t m_meet;
    btVector3 m_direction{0.f, 0.f, 0.f};
};

class PhysicsScene::SphereCollector : public btBroadphaseAabbCallback {
public:
    SphereCollector(const PhysicsScene& scene, const btVector3& centre, float radius,
                    std::uint32_t layerMask, bool includeTriggers, std::vector<ColliderId>& out)
        : m_scene(scene),
          m_centre(centre),
          m_radius(radius),
          m_layerMask(layerMask),
          m_includeTriggers(includeTriggers),
          m_out(out) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!isCollider(o)) return true;
        const auto index = static_cast<std::uint32_t>(o->getUserIndex());
        const ColliderSlot& c = m_scene.m_colliders[index];
        if ((c.trigger && !m_includeTriggers) || !((m_layerMask >> c.layer) & 1u)) return true;
        const btVector3 local = o->getWorldTransform().invXform(m_centre);
        if (c.shape.signedDistance(toGlm(local)) <= m_radius) {
            m_out.push_back({index, c.generation});
        }
        return true;
    }

private:
    const PhysicsScene& m_scene;
    btVector3 m_centre;
    float m_radius;
    std::uint32_t m_layerMask;
    bool m_includeTriggers;
    std::vector<ColliderId>& m_out;
};

// --- Construction -----------------------------------------------------------------------------

PhysicsScene::PhysicsScene() {
    m_layerRows.fill(~0u);
    m_config = std::make_unique<btDefaultCollisionConfiguration>();
    m_dispatcher = std::make_unique<btCollisionDispatcher>(m_config.get());
    m_dispatcher->setNearCallback(&nearCallback);
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_world = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(),
                                                        m_solver.get(), m_config.get());
    // Bullet would otherwise refresh every static box each step and pull static colliders
    // back into the moving set of the broadphase: we refresh what moved ourselves.
    m_world->setForceUpdateAllAabbs(false);
    m_world->setGravity(toBt(m_gravity));
    m_filter = std::make_unique<BroadphaseFilter>(*this);
    m_tracker = std::make_unique<PairTracker>(*this);
    btOverlappingPairCache* cache = m_broadphase->getOverlappingPairCache();
    cache->setOverlapFilterCallback(m_filter.get());
    cache->setInternalGhostPairCallback(m_tracker.get());
    m_placeholder = std::make_unique<btSphereShape>(0.05f);
    m_events.reserve(64);
    m_entries.reserve(64);
}

PhysicsScene::~PhysicsScene() {
    m_shuttingDown = true;
    for (ColliderSlot& c : m_colliders) {
        if (c.alive && c.inWorld) m_world->removeCollisionObject(c.object.get());
        c.inWorld = false;
    }
    for (BodySlot& b : m_bodies) {
        if (b.alive && b.sim && b.sim->getBroadphaseHandle()) m_world->removeRigidBody(b.sim.get());
    }
    m_world.reset();
    m_solver.reset();
    m_broadphase.reset();
    m_dispatcher.reset();
    m_config.reset();
}

// --- Layers -----------------------------------------------------------------------------------

void PhysicsScene::setLayersMeet(int a, int b, bool meet) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    const std::uint32_t rowA =
        meet ? (m_layerRows[ua] | (1u << b)) : (m_layerRows[ua] & ~(1u << b));
    const std::uint32_t rowB =
        meet ? (m_layerRows[ub] | (1u << a)) : (m_layerRows[ub] & ~(1u << a));
    if (rowA == m_layerRows[ua] && rowB == m_layerRows[ub]) return;
    m_layerRows[ua] = rowA;
    m_layerRows[ub] = rowB;
    for (std::uint32_t i = 0; i < m_bodies.size(); ++i) {
        if (m_bodies[i].alive) rebuildBody(i);
    }
    for (std::uint32_t i = 0; i < m_colliders.size(); ++i) {
        if (m_colliders[i].alive) refreshCollider(i);
    }
}

bool PhysicsScene::layersMeet(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (meetMask(a) >> b) & 1u;
}

void PhysicsScene::setGravity(glm::vec3 gravity) {
    if (!finite(gravity)) return;
    m_gravity = gravity;
    m_world->setGravity(toBt(gravity));
    for (BodySlot& b : m_bodies) {
        if (b.alive && b.sim && b.type == BodyType::Dynamic) b.sim->activate(true);
    }
}

// --- Collider slots ---------------------------------------------------------------------------

PhysicsScene::ColliderSlot* PhysicsScene::slot(ColliderId id) {
    if (id.index >= m_colliders.size()) return nullptr;
    ColliderSlot& c = m_colliders[id.index];
    return c.alive && c.generation == id.generation ? &c : nullptr;
}

const PhysicsScene::ColliderSlot* PhysicsScene::slot(ColliderId id) const {
    if (id.index >= m_colliders.size()) return nullptr;
    const ColliderSlot& c = m_colliders[id.index];
    return c.alive && c.generation == id.generation ? &c : nullptr;
}

PhysicsScene::BodySlot* PhysicsScene::slot(BodyId id) {
    if (id.index >= m_bodies.size()) return nullptr;
    BodySlot& b = m_bodies[id.index];
    return b.alive && b.generation == id.generation ? &b : nullptr;
}

const PhysicsScene::BodySlot* PhysicsScene::slot(BodyId id) const {
    if (id.index >= m_bodies.size()) return nullptr;
    const BodySlot& b = m_bodies[id.index];
    return b.alive && b.generation == id.generation ? &b : nullptr;
}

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

// --- Bodies -----------------------------------------------------------------------------------

void PhysicsScene::createSim(std::uint32_t index) {
    BodySlot& b = m_bodies[index];
    b.compound = std::make_unique<btCompoundShape>(true, 4);
    b.compound->addChildShape(btTransform::getIdentity(), m_placeholder.get());
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, b.compound.get(),
                                                  btVector3(1.f, 1.f, 1.f));
    b.sim = std::make_unique<btRigidBody>(info);
    b.sim->setUserIndex(static_cast<int>(index));
    b.sim->setUserIndex2(kSimKind);
    const btTransform t(toBt(b.rotation), toBt(b.position));
    b.sim->setWorldTransform(t);
    b.sim->setInterpolationWorldTransform(t);
    b.wasActive = false;
    configureSim(index);
    rebuildBody(index);
}

void PhysicsScene::destroySim(std::uint32_t index) {
    BodySlot& b = m_bodies[index];
    if (!b.sim) return;
    if (b.sim->getBroadphaseHandle()) m_world->removeRigidBody(b.sim.get());
    b.sim.reset();
    b.compound.reset();
    b.childColliders.clear();
    b.layerBits = 0;
    b.layerMask = 0;
}

void PhysicsScene::configureSim(std::uint32_t index) {
    BodySlot& b = m_bodies[index];
    btRigidBody& sim = *b.sim;
    if (sim.getBroadphaseHandle()) m_world->removeRigidBody(&sim);
    const int flags = sim.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                  btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.type == BodyType::Kinematic) {
        sim.setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
        // setMassProps(0) marks the body static; kinematic is a flag of its own.
        sim.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        sim.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
        sim.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    } else {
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
    m_world->addRigidBody(&sim);
    if (!b.useGravity || b.type != BodyType::Dynamic) sim.setGravity(btVector3(0.f, 0.f, 0.f));
    if (b.type == BodyType::Kinematic) {
        sim.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        sim.forceActivationState(ACTIVE_TAG);
        sim.setDeactivationTime(0.f);
    }
    m_world->updateSingleAabb(&sim);
}

void PhysicsScene::rebuildBody(std::uint32_t index) {
    BodySlot& b = m_bodies[index];
    if (!b.sim) return;
    btCompoundShape& shape = *b.compound;
    for (int i = shape.getNumChildShapes() - 1; i >= 0; --i)
        shape.removeChildShapeByIndex(i);
    b.childColliders.clear();
    std::uint32_t bits = 0;
    std::uint32_t mask = 0;
    for (const std::uint32_t ci : b.colliders) {
        const ColliderSlot& c = m_colliders[ci];
        if (!c.enabled || c.trigger) continue;
        shape.addChildShape(localPose(c), c.btShape.get());
        b.childColliders.push_back(ci);
        bits |= 1u << c.layer;
        mask |= meetMask(c.layer);
    }
    // A body with no solid collider still moves; its placeholder shape meets nothing.
    if (shape.getNumChildShapes() == 0) {
        shape.addChildShape(btTransform::getIdentity(), m_placeholder.get());
    }
    shape.recalculateLocalAabb();
    if (b.type == BodyType::Dynamic) {
        btVector3 inertia(0.f, 0.f, 0.f);
        shape.calculateLocalInertia(b.mass, inertia);
        b.sim->setMassProps(b.mass, inertia);
        b.sim->updateInertiaTensor();
    }
    b.layerBits = bits;
    b.layerMask = mask;
    if (b.sim->getBroadphaseHandle()) {
        // New proxy: pairs and their contact algorithms start over with the new shape.
        m_world->refreshBroadphaseProxy(b.sim.get());
        m_world->updateSingleAabb(b.sim.get());
    }
}

void PhysicsScene::updateBodyChild(std::uint32_t body, std::uint32_t collider) {
    BodySlot& b = m_bodies[body];
    if (!b.sim) return;
    const auto it = std::find(b.childColliders.begin(), b.childColliders.end(), collider);
    if (it == b.childColliders.end()) return;
    b.compound->updateChildTransform(static_cast<int>(it - b.childColliders.begin()),
                                     localPose(m_colliders[collider]), true);
    if (b.sim->getBroadphaseHandle()) m_world->updateSingleAabb(b.sim.get());
}

void PhysicsScene::refreshBodyColliders(std::uint32_t body) {
    for (const std::uint32_t ci : m_bodies[body].colliders)
        refreshCollider(ci);
}

BodyId PhysicsScene::addBody(const BodyDesc& d) {
    if (!finite(d.position) || !finite(d.rotation) || !finite(d.velocity)) return {};
    std::uint32_t index = 0;
    if (!m_freeBodies.empty()) {
        index = m_freeBodies.back();
        m_freeBodies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_bodies.size());
        m_bodies.emplace_back();
    }
    BodySlot& b = m_bodies[index];
    b.alive = true;
    b.type = d.type;
    b.mass = d.mass > 0.f && std::isfinite(d.mass) ? d.mass : 1.f;
    b.useGravity = d.useGravity;
    b.freezeRotation = d.freezeRotation;
    b.linearDamping = std::clamp(d.linearDamping, 0.f, 1.f);
    b.angularDamping = std::clamp(d.angularDamping, 0.f, 1.f);
    b.position = d.position;
    b.rotation = normalised(d.rotation);
    b.colliders.clear();
    b.childColliders.clear();
    if (b.type != BodyType::Static) createSim(index);
    if (b.type == BodyType::Dynamic) {
        ++m_dynamicCount;
        b.sim->setLinearVelocity(toBt(d.velocity));
    }
    return {index, b.generation};
}

bool PhysicsScene::removeBody(BodyId id) {
    BodySlot* b = slot(id);
    if (!b) return false;
    const btTransform bodyPose(toBt(b->rotation), toBt(b->position));
    std::vector<std::uint32_t> colliders = std::move(b->colliders);
    b->colliders.clear();
    destroySim(id.index);
    for (const std::uint32_t ci : colliders) {
        ColliderSlot& c = m_colliders[ci];
        const btTransform world = bodyPose * btTransform(toBt(c.rotation), toBt(c.position));
        c.position = toGlm(world.getOrigin());
        c.rotation = normalised(toGlm(world.getRotation()));
        c.body = kNone;
        updateColliderTransform(ci);
        refreshCollider(ci);
    }
    if (b->type == BodyType::Dynamic) --m_dynamicCount;
    b->alive = false;
    ++b->generation;
    m_freeBodies.push_back(id.index);
    return true;
}

bool PhysicsScene::isValid(BodyId id) const {
    return slot(id) != nullptr;
}

bool PhysicsScene::attachCollider(ColliderId collider, BodyId body, glm::vec3 localPosition,
                                  glm::quat localRotation) {
    ColliderSlot* c = slot(collider);
    if (!c || !slot(body) || !finite(localPosition) || !finite(localRotation)) return false;
    if (c->body != kNone) detachCollider(collider);
    c->body = body.index;
    c->position = localPosition;
    c->rotation = normalised(localRotation);
    m_bodies[body.index].colliders.push_back(collider.index);
    updateColliderTransform(collider.index);
    refreshCollider(collider.index);
    rebuildBody(body.index);
    return true;
}

bool PhysicsScene::detachCollider(ColliderId collider) {
    ColliderSlot* c = slot(collider);
    if (!c || c->body == kNone) return false;
    const std::uint32_t body = c->body;
    BodySlot& b = m_bodies[body];
    const btTransform world = btTransform(toBt(b.rotation), toBt(b.position)) *
                              btTransform(toBt(c->rotation), toBt(c->position));
    b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), collider.index),
                      b.colliders.end());
    c->body = kNone;
    c->position = toGlm(world.getOrigin());
    c->rotation = normalised(toGlm(world.getRotation()));
    rebuildBody(body);
    updateColliderTransform(collider.index);
    refreshCollider(collider.index);
    return true;
}

bool PhysicsScene::setBodyPose(BodyId id, glm::vec3 position, glm::quat rotation) {
    BodySlot* b = slot(id);
    if (!b || !finite(position) || !finite(rotation)) return false;
    b->position = position;
    b->rotation = normalised(rotation);
    if (b->sim) {
        const btTransform t(toBt(b->rotation), toBt(b->position));
        b->sim->setWorldTransform(t);
        // A kinematic body keeps its previous pose so the step derives its velocity; with no
        // dynamic body to push there is nothing to derive it for.
        if (b->type == BodyType::Dynamic || m_dynamicCount == 0) {
            b->sim->setInterpolationWorldTransform(t);
        }
        if (b->type == BodyType::Dynamic) b->sim->activate(true);
        if (b->sim->getBroadphaseHandle()) m_world->updateSingleAabb(b->sim.get());
    }
    for (const std::uint32_t ci : b->colliders)
        updateColliderTransform(ci);
    return true;
}

glm::vec3 PhysicsScene::bodyPosition(BodyId id) const {
    const BodySlot* b = slot(id);
    return b ? b->position : glm::vec3(0.f);
}

glm::quat PhysicsScene::bodyRotation(BodyId id) const {
    const BodySlot* b = slot(id);
    return b ? b->rotation : glm::quat(1.f, 0.f, 0.f, 0.f);
}

bool PhysicsScene::setBodyType(BodyId id, BodyType type) {
    BodySlot* b = slot(id);
    if (!b) return false;
    if (b->type == type) return true;
    const BodyType old = b->type;
    if (old == BodyType::Dynamic) --m_dynamicCount;
    if (type == BodyType::Dynamic) ++m_dynamicCount;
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
        b->sim->setGravity(pulled ? m_world->getGravity() : btVector3(0.f, 0.f, 0.f));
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
        if (freeze) b->sim->setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    }
    return true;
}

bool PhysicsScene::setVelocity(BodyId id, glm::vec3 velocity) {
    BodySlot* b = slot(id);
    if (!b || b->type != BodyType::Dynamic || !finite(velocity)) return false;
    b->sim->setLinearVelocity(toBt(velocity));
    b->sim->activate(true);
    return true;
}

glm::vec3 PhysicsScene::velocity(BodyId id) const {
    const BodySlot* b = slot(id);
    return b && b->sim ? toGlm(b->sim->getLinearVelocity()) : glm::vec3(0.f);
}

bool PhysicsScene::setAngularVelocity(BodyId id, glm::vec3 velocity) {
    BodySlot* b = slot(id);
    if (!b || b->type != BodyType::Dynamic || !finite(velocity)) return false;
    b->sim->setAngularVelocity(toBt(velocity));
    b->sim->activate(true);
    return true;
}

glm::vec3 PhysicsScene::angularVelocity(BodyId id) const {
    const BodySlot* b = slot(id);
    return b && b->sim ? toGlm(b->sim->getAngularVelocity()) : glm::vec3(0.f);
}

bool PhysicsScene::addForce(BodyId id, glm::vec3 force) {
    BodySlot* b = slot(id);
    if (!b || b->type != BodyType::Dynamic || !finite(force)) return false;
    b->sim->applyCentralForce(toBt(force));
    b->sim->activate(true);
    return true;
}

bool PhysicsScene::addImpulse(BodyId id, glm::vec3 impulse) {
    BodySlot* b = slot(id);
    if (!b || b->type != BodyType::Dynamic || !finite(impulse)) return false;
    b->sim->applyCentralImpulse(toBt(impulse));
    b->sim->activate(true);
    return true;
}

bool PhysicsScene::addImpulseAtPoint(BodyId id, glm::vec3 impulse, glm::vec3 point) {
    BodySlot* b = slot(id);
    if (!b || b->type != BodyType::Dynamic || !finite(impulse) || !finite(point)) return false;
    b->sim->applyImpulse(toBt(impulse), toBt(point) - b->sim->getWorldTransform().getOrigin());
    b->sim->activate(true);
    return true;
}

void PhysicsScene::syncDynamicBodies() {
    for (BodySlot& b : m_bodies) {
        if (!b.alive || b.type != BodyType::Dynamic || !b.sim) continue;
        const bool active = b.sim->isActive();
        // One more sync after falling asleep picks up the last bit of motion.
        if (active || b.wasActive) {
            const btTransform& t = b.sim->getWorldTransform();
            b.position = toGlm(t.getOrigin());
            b.rotation = normalised(toGlm(t.getRotation()));
            for (const std::uint32_t ci : b.colliders)
                updateColliderTransform(ci);
        }
        b.wasActive = active;
    }
}

// --- Stepping and triggers --------------------------------------------------------------------

void PhysicsScene::step(float dt) {
    m_stats.pairTests = 0;
    if (m_dynamicCount > 0 && dt > 0.f && std::isfinite(dt)) {
        m_world->stepSimulation(dt, 0, dt);
        syncDynamicBodies();
    }
    // Lets the broadphase drop pairs whose boxes parted (this step's motion included).
    m_broadphase->calculateOverlappingPairs(m_dispatcher.get());
    findTriggerEvents();
    m_stats.trackedPairs = m_pairs.size();
}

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

// --- Queries ----------------------------------------------------------------------------------

bool PhysicsScene::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           std::uint32_t layerMask, RayHit& hit) const {
    const float length = glm::length(direction);
    if (!finite(origin) || !(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0.f)) {
        return false;
    }
    maxDistance = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + direction * (maxDistance / length));
    RayCallback callback(*this, from, to, layerMask);
    m_world->rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    const auto index = static_cast<std::uint32_t>(callback.m_collisionObject->getUserIndex());
    const ColliderSlot& c = m_colliders[index];
    hit.collider = {index, c.generation};
    hit.userId = c.userId;
    hit.distance = callback.m_closestHitFraction * maxDistance;
    hit.point = origin + direction * (hit.distance / length);
    // Bullet's cast normal is a few degrees off on curved shapes; the shape knows better.
    const btTransform& pose = callback.m_collisionObject->getWorldTransform();
    const glm::vec3 local = c.shape.surfaceNormal(toGlm(pose.invXform(toBt(hit.point))));
    hit.normal = toGlm(pose.getBasis() * toBt(local));
    return true;
}

std::size_t PhysicsScene::overlapSphere(glm::vec3 centre, float radius, std::uint32_t layerMask,
                                        bool includeTriggers, std::vector<ColliderId>& out) const {
    out.clear();
    if (!finite(centre) || !(radius >= 0.f) || !std::isfinite(radius)) return 0;
    const btVector3 c = toBt(centre);
    const btVector3 r(radius, radius, radius);
    SphereCollector collector(*this, c, radius, layerMask, includeTriggers, out);
    m_broadphase->aabbTest(c - r, c + r, collector);
    return out.size();
}

// --- Character mover --------------------------------------------------------------------------

PhysicsScene::SweepHit PhysicsScene::sweep(SweepCallback& callback, const btTransform& from,
                                           const btVector3& motion) const {
    SweepHit hit;
    const float length = motion.length();
    if (length < 1e-7f) return hit;
    callback.begin(motion / length);
    btTransform to = from;
    to.setOrigin(from.getOrigin() + motion);
    m_world->convexSweepTest(callback.shape(), from, to, callback, 0.f);
    hit.hit = callback.m_hit;
    hit.fraction = callback.m_closestHitFraction;
    hit.normal = callback.m_normal;
    return hit;
}

void PhysicsScene::slide(SweepCallback& callback, const btTransform& start, btVector3& position,
                         const btVector3& displacement, const MoveSettings& settings,
                         float minGroundY, MoveResult& result) const {
    const float skin = std::max(settings.skin, 0.f);
    const int iterations = std::max(settings.maxIterations, 1);
    btVector3 remaining = displacement;
    btVector3 planes[3];
    int planeCount = 0;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        const float length = remaining.length();
        if (length < 1e-6f) break;
        const btVector3 dir = remaining / length;
        // Sweep a skin further than asked and stop a skin short: the next sweep starts clear.
        const SweepHit hit =
            sweep(callback, btTransform(start.getBasis(), position), dir * (length + skin));
        if (!hit.hit) {
            position += remaining;
            break;
        }
        const float advance = std::clamp(hit.fraction * (length + skin) - skin, 0.f, length);
        position += dir * advance;
        const btVector3& n = hit.normal;
        const bool walkable = n.y() >= minGroundY;
        if (walkable) {
            result.hitBelow = true;
            if (dir.y() < 0.f) {
                result.grounded = true;
                result.groundNormal = toGlm(n);
            }
        } else if (n.y() < -0.7f) {
            result.hitAbove = true;
        } else {
            result.hitSides = true;
        }
        if (advance >= length) break;
        btVector3 rest = dir * (length - advance);
        if (walkable) {
            // On ground keep the sideways motion and follow the slope with it; what pushed down
            // into the ground is spent, so gravity does not creep the mover down slopes.
            rest.setY(0.f);
            rest.setY(-(n.x() * rest.x() + n.z() * rest.z()) / n.y());
        } else {
            rest -= n * rest.dot(n);
            if (rest.dot(displacement) <= 0.f) rest.setZero();
        }
        // Surfaces met earlier in this move still hold: against two of them only the line along
        // both is free (between two walls that is straight up, so a corner stops the mover).
        for (int p = 0; p < planeCount; ++p) {
            if (rest.dot(planes[p]) >= -1e-6f) continue;
            btVector3 crease = planes[p].cross(n);
            const float creaseLength = crease.length();
            if (creaseLength < 1e-4f) {
                rest.setZero();
                break;
            }
            crease /= creaseLength;
            rest = crease * rest.dot(crease);
            for (int q = 0; q < planeCount; ++q) {
                if (q != p && rest.dot(planes[q]) < -1e-6f) rest.setZero();
            }
            break;
        }
        if (planeCount < 3) planes[planeCount++] = n;
        remaining = rest;
    }
}

MoveResult PhysicsScene::moveCharacter(ColliderId id, glm::vec3 displacement,
                                       const MoveSettings& settings) {
    MoveResult result;
    ColliderSlot* c = slot(id);
    if (!c) return result;
    result.position = c->body != kNone ? m_bodies[c->body].position : c->position;
    if (!c->inWorld || !finite(displacement)) return result;

    const std::uint32_t index = id.index;
    const btTransform start = c->object->getWorldTransform();
    const btVector3 disp = toBt(displacement);
    const float minGroundY =
        std::cos(glm::radians(std::clamp(settings.maxSlopeDegrees, 0.f, 90.f))) - 1e-4f;
    const float skin = std::max(settings.skin, 0.f);
    SweepCallback callback(*this, index);

    btVector3 position = start.getOrigin();
    slide(callback, start, position, disp, settings, minGroundY, result);

    const btVector3 flat(disp.x(), 0.f, disp.z());
    if (settings.stepHeight > 0.f && result.hitSides && disp.y() <= 0.f &&
        flat.length2() > 1e-10f) {
        // Try again from a step higher, then settle back down on what is there.
        btVector3 raised = start.getOrigin();
        const btVector3 up(0.f, settings.stepHeight + skin, 0.f);
        const SweepHit ceiling = sweep(callback, start, up);
        const float rise =
            ceiling.hit ? std::max(ceiling.fraction * up.y() - skin, 0.f) : settings.stepHeight;
        raised.setY(raised.y() + rise);
        MoveResult stepped;
        slide(callback, start, raised, flat, settings, minGroundY, stepped);
        const float drop = rise + std::max(-disp.y(), 0.f);
        const btVector3 down(0.f, -(drop + skin), 0.f);
        const SweepHit ground = sweep(callback, btTransform(start.getBasis(), raised), down);
        if (ground.hit && ground.normal.y() >= minGroundY) {
            raised.setY(raised.y() - std::max(ground.fraction * (drop + skin) - skin, 0.f));
            auto flatGain = [&](const btVector3& p) {
                const btVector3 d = p - start.getOrigin();
                return btVector3(d.x(), 0.f, d.z()).length();
            };
            if (flatGain(raised) > flatGain(position) + 1e-4f) {
                position = raised;
                stepped.grounded = true;
                stepped.hitBelow = true;
                stepped.groundNormal = toGlm(ground.normal);
                stepped.hitSides = stepped.hitSides || result.hitSides;
                result = stepped;
            }
        }
    }

    if (!result.grounded && settings.groundProbe > 0.f && disp.y() <= 0.f) {
        const btVector3 down(0.f, -(settings.groundProbe + skin), 0.f);
        const SweepHit ground = sweep(callback, btTransform(start.getBasis(), position), down);
        if (ground.hit && ground.normal.y() >= minGroundY) {
            result.grounded = true;
            result.groundNormal = toGlm(ground.normal);
        }
    }

    result.moved = toGlm(position - start.getOrigin());
    if (c->body != kNone) {
        BodySlot& b = m_bodies[c->body];
        setBodyPose({c->body, b.generation}, b.position + result.moved, b.rotation);
        result.position = b.position;
    } else {
        c->position += result.moved;
        updateColliderTransform(index);
        result.position = c->position;
    }
    return result;
}

}  // namespace engine
