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

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat fromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

inline bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline Quat normalised(const Quat& q) {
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
    Vec3 centre{0.f};
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    std::uint64_t userId = 0;
    void* userData = nullptr;
    std::uint64_t changedEpoch = 0;
    std::uint32_t pairCount = 0;  // entries of pairs_ naming this collider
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
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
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
    explicit BroadphaseFilter(const PhysicsScene& scene) : scene_(scene) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    const PhysicsScene& scene_;
};

/// Mirrors the broadphase's collider pairs into pairs_. A pair that parts while overlapping is
/// kept as `gone` so the next step reports its exit, unless its collider is being withdrawn.
class PhysicsScene::PairTracker : public btOverlappingPairCallback {
public:
    explicit PairTracker(PhysicsScene& scene) : scene_(scene) {}
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override;
    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1,
                                btDispatcher*) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}

private:
    static bool colliderPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, std::uint32_t& a,
                             std::uint32_t& b);

    PhysicsScene& scene_;
};

// Handle look-ups, inline for every file of the scene: nearly every call starts with one.

inline PhysicsScene::ColliderSlot* PhysicsScene::slot(ColliderId id) {
    if (id.index >= colliders_.size()) return nullptr;
    ColliderSlot& c = colliders_[id.index];
    return c.alive && c.generation == id.generation ? &c : nullptr;
}

inline const PhysicsScene::ColliderSlot* PhysicsScene::slot(ColliderId id) const {
    if (id.index >= colliders_.size()) return nullptr;
    const ColliderSlot& c = colliders_[id.index];
    return c.alive && c.generation == id.generation ? &c : nullptr;
}

inline PhysicsScene::BodySlot* PhysicsScene::slot(BodyId id) {
    if (id.index >= bodies_.size()) return nullptr;
    BodySlot& b = bodies_[id.index];
    return b.alive && b.generation == id.generation ? &b : nullptr;
}

inline const PhysicsScene::BodySlot* PhysicsScene::slot(BodyId id) const {
    if (id.index >= bodies_.size()) return nullptr;
    const BodySlot& b = bodies_[id.index];
    return b.alive && b.generation == id.generation ? &b : nullptr;
}

}  // namespace engine
