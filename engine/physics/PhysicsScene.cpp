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
    layerRows_.fill(~0u);
    // Bullet's default pools hold 4096 contact manifolds and algorithms, written through (so
    // resident) up front: some 4 MB for a house whose few bodies touch a few dozen things. Past
    // a pool's end Bullet takes what it needs from the heap, with the same results.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dispatcher_->setNearCallback(&nearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
    // Bullet would otherwise refresh every static box each step and pull static colliders
    // back into the moving set of the broadphase: we refresh what moved ourselves.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(toBt(gravity_));
    filter_ = std::make_unique<BroadphaseFilter>(*this);
    tracker_ = std::make_unique<PairTracker>(*this);
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    cache->setOverlapFilterCallback(filter_.get());
    cache->setInternalGhostPairCallback(tracker_.get());
    placeholder_ = std::make_unique<btSphereShape>(0.05f);
    events_.reserve(64);
    entries_.reserve(64);
}

PhysicsScene::~PhysicsScene() {
    shuttingDown_ = true;
    for (ColliderSlot& c : colliders_) {
        if (c.alive && c.inWorld) world_->removeCollisionObject(c.object.get());
        c.inWorld = false;
    }
    for (BodySlot& b : bodies_) {
        if (b.alive && b.sim && b.sim->getBroadphaseHandle()) world_->removeRigidBody(b.sim.get());
    }
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

// --- Layers -----------------------------------------------------------------------------------

void PhysicsScene::setLayersMeet(int a, int b, bool meet) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    const std::uint32_t rowA = meet ? (layerRows_[ua] | (1u << b)) : (layerRows_[ua] & ~(1u << b));
    const std::uint32_t rowB = meet ? (layerRows_[ub] | (1u << a)) : (layerRows_[ub] & ~(1u << a));
    if (rowA == layerRows_[ua] && rowB == layerRows_[ub]) return;
    layerRows_[ua] = rowA;
    layerRows_[ub] = rowB;
    for (std::uint32_t i = 0; i < bodies_.size(); ++i) {
        if (bodies_[i].alive) rebuildBody(i);
    }
    for (std::uint32_t i = 0; i < colliders_.size(); ++i) {
        if (colliders_[i].alive) refreshCollider(i);
    }
}

bool PhysicsScene::layersMeet(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (meetMask(a) >> b) & 1u;
}

void PhysicsScene::setGravity(Vec3 gravity) {
    if (!finite(gravity)) return;
    gravity_ = gravity;
    world_->setGravity(toBt(gravity));
    for (BodySlot& b : bodies_) {
        if (b.alive && b.sim && b.type == BodyType::Dynamic) b.sim->activate(true);
    }
}

// --- Stepping ---------------------------------------------------------------------------------

void PhysicsScene::step(float dt) {
    stats_.pairTests = 0;
    if (dynamicCount_ > 0 && dt > 0.f && std::isfinite(dt)) {
        world_->stepSimulation(dt, 0, dt);
        syncDynamicBodies();
    }
    // Lets the broadphase drop pairs whose boxes parted (this step's motion included).
    broadphase_->calculateOverlappingPairs(dispatcher_.get());
    findTriggerEvents();
    stats_.trackedPairs = pairs_.size();
}

}  // namespace engine
