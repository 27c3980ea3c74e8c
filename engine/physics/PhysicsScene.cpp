// PhysicsScene: the Bullet world it runs on, layers, gravity and the step.
#include "engine/physics/PhysicsSceneInternal.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_detail;

namespace {

void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Collider pairs exist only for triggers; findTriggerEvents tests them exactly.
    if (isCollider(o0) && isCollider(o1)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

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

// --- Stepping ---------------------------------------------------------------------------------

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

}  // namespace engine
