#pragma once
// Slots and helpers shared by the files that implement PhysicsScene; not for use elsewhere.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

#include "engine/physics/PhysicsScene.h"

namespace engine {
namespace physics_detail {

// Kinds stored in btCollisionObject::m_userIndex2; m_userIndex holds the slot.
inline constexpr int kColliderKind = 1;
inline constexpr int kSimKind = 2;
inline constexpr std::uint32_t kNone = UINT32_MAX;

inline btVector3 toBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

inline bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline glm::quat normalised(const glm::quat& q) {
    const float len = glm::length(q);
    if (!(len > 1e-6f) || !std::isfinite(len)) return {1.f, 0.f, 0.f, 0.f};
    return q / len;
}

inline bool isCollider(const btCollisionObject* o) {
    return o->getUserIndex2() == kColliderKind;
}

}  // namespace physics_detail

// --- Slots ------------------------------------------------------------------------------------

struct PhysicsScene::ColliderSlot {
    std::uint32_t generation = 0;
    bool alive = false;
    bool enabled = false;
    bool trigger = false;
    bool inWorld = false;
    int layer = 0;
    std::uint32_t body = physics_detail::kNone;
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

/// Decides which broadphase pairs exist: collider pairs only when one is a trigger, simulated
/// bodies only against what they can touch. Keeps static triggers from pairing with walls
/// they never overlap and keeps the pair cache small.
class PhysicsScene::BroadphaseFilter : public btOverlapFilterCallback {
public:
    explicit BroadphaseFilter(const PhysicsScene& scene) : m_scene(scene) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    const PhysicsScene& m_scene;
};

/// Mirrors the broadphase's collider pairs into m_pairs. A pair that parts while overlapping is
/// kept as `gone` so the next step reports its exit, unless its collider is being withdrawn.
class PhysicsScene::PairTracker : public btOverlappingPairCallback {
public:
    explicit PairTracker(PhysicsScene& scene) : m_scene(scene) {}
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override;
    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1,
                                btDispatcher*) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}

private:
    static bool colliderPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, std::uint32_t& a,
                             std::uint32_t& b);

    PhysicsScene& m_scene;
};

// Handle look-ups, inline for every file of the scene: nearly every call starts with one.

inline PhysicsScene::ColliderSlot* PhysicsScene::slot(ColliderId id) {
    if (id.index >= m_colliders.size()) return nullptr;
    ColliderSlot& c = m_colliders[id.index];
    return c.alive && c.generation == id.generation ? &c : nullptr;
}

inline const PhysicsScene::ColliderSlot* PhysicsScene::slot(ColliderId id) const {
    if (id.index >= m_colliders.size()) return nullptr;
    const ColliderSlot& c = m_colliders[id.index];
    return c.alive && c.generation == id.generation ? &c : nullptr;
}

inline PhysicsScene::BodySlot* PhysicsScene::slot(BodyId id) {
    if (id.index >= m_bodies.size()) return nullptr;
    BodySlot& b = m_bodies[id.index];
    return b.alive && b.generation == id.generation ? &b : nullptr;
}

inline const PhysicsScene::BodySlot* PhysicsScene::slot(BodyId id) const {
    if (id.index >= m_bodies.size()) return nullptr;
    const BodySlot& b = m_bodies[id.index];
    return b.alive && b.generation == id.generation ? &b : nullptr;
}

}  // namespace engine
