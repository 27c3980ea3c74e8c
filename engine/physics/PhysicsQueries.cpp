// PhysicsScene: ray casts and sphere overlaps.
#include "engine/physics/PhysicsSceneInternal.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace physics_detail;

namespace {

// Cap on a ray's length, so an infinite or huge maxDistance still gives a finite end point; 1e9
// becomes 100000.
constexpr float kMaxRayLength = 1e5f;

}  // namespace

// Narrows Bullet's closest-hit ray test to solid colliders on the wanted layers; the base class
// keeps the nearest hit.
class PhysicsScene::RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const PhysicsScene& scene, const btVector3& from, const btVector3& to,
                std::uint32_t layerMask)
        : ClosestRayResultCallback(from, to), scene_(scene), layerMask_(layerMask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Simulated bodies share the broadphase with colliders. Leaving them out lets raycast use
        // the hit object's user index as a collider slot.
        if (!isCollider(o)) return false;
        const ColliderSlot& c = scene_.colliders_[static_cast<std::size_t>(o->getUserIndex())];
        // No test for a collider around the origin: Bullet's convex casts never hit a shape
        // from inside, so such a ray passes through it (the ray tests hold Bullet to that).
        return !c.trigger && ((layerMask_ >> c.layer) & 1u);
    }

private:
    const PhysicsScene& scene_;
    std::uint32_t layerMask_;
};

// Receives what the broadphase finds near the sphere and keeps the colliders that pass the exact
// test.
class PhysicsScene::SphereCollector : public btBroadphaseAabbCallback {
public:
    SphereCollector(const PhysicsScene& scene, const btVector3& centre, float radius,
                    std::uint32_t layerMask, bool includeTriggers, std::vector<ColliderId>& out)
        : scene_(scene),
          centre_(centre),
          radius_(radius),
          layerMask_(layerMask),
          includeTriggers_(includeTriggers),
          out_(out) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!isCollider(o)) return true;
        const auto index = static_cast<std::uint32_t>(o->getUserIndex());
        const ColliderSlot& c = scene_.colliders_[index];
        if ((c.trigger && !includeTriggers_) || !((layerMask_ >> c.layer) & 1u)) return true;
        // With the centre in the shape's own frame, one distance decides: for a radius of 0.5, a
        // centre 0.4 from the surface counts, and so does one exactly 0.5 away.
        const btVector3 local = o->getWorldTransform().invXform(centre_);
        if (c.shape.signedDistance(fromBt(local)) <= radius_) {
            out_.push_back({index, c.generation});
        }
        return true;
    }

private:
    const PhysicsScene& scene_;
    btVector3 centre_;
    float radius_;
    std::uint32_t layerMask_;
    bool includeTriggers_;
    std::vector<ColliderId>& out_;
};

bool PhysicsScene::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                           SceneRayHit& hit) const {
    const float length = glm::length(direction);
    // The comparisons are negated so that NaN is refused too: !(NaN > 0) is true, while NaN <= 0
    // would be false and let it through.
    if (!finite(origin) || !(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0.f)) {
        return false;
    }
    maxDistance = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = toBt(origin);
    // The direction need not be a unit vector: for (0, 0, 2) and maxDistance 10 the factor is 5,
    // and the ray ends 10 units away.
    const btVector3 to = toBt(origin + direction * (maxDistance / length));
    RayCallback callback(*this, from, to, layerMask);
    world_->rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    const auto index = static_cast<std::uint32_t>(callback.m_collisionObject->getUserIndex());
    const ColliderSlot& c = colliders_[index];
    hit.collider = {index, c.generation};
    hit.userId = c.userId;
    // The hit comes as a fraction of the capped ray: 0.25 of 10 units is 2.5.
    hit.distance = callback.m_closestHitFraction * maxDistance;
    hit.point = origin + direction * (hit.distance / length);
    // Bullet's cast normal is a few degrees off on curved shapes; the shape knows better.
    const btTransform& pose = callback.m_collisionObject->getWorldTransform();
    const Vec3 local = c.shape.surfaceNormal(fromBt(pose.invXform(toBt(hit.point))));
    // Only the basis is applied, since a direction must not be translated.
    hit.normal = fromBt(pose.getBasis() * toBt(local));
    return true;
}

std::size_t PhysicsScene::overlapSphere(Vec3 centre, float radius, std::uint32_t layerMask,
                                        bool includeTriggers, std::vector<ColliderId>& out) const {
    // Cleared before the checks, so a refused query leaves no old results behind.
    out.clear();
    if (!finite(centre) || !(radius >= 0.f) || !std::isfinite(radius)) return 0;
    const btVector3 c = toBt(centre);
    const btVector3 r(radius, radius, radius);
    SphereCollector collector(*this, c, radius, layerMask, includeTriggers, out);
    // The box around the sphere reaches past the radius at its corners, so these are only
    // candidates for process.
    broadphase_->aabbTest(c - r, c + r, collector);
    return out.size();
}

}  // namespace engine
