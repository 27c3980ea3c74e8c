#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class RigidBody;

/// The world's physics: keeps the physics scene in step with the colliders and bodies of active
/// objects, runs one physics step per fixed step, then delivers the step's trigger events (all
/// exits, then all entries) to the components of both colliders' objects and body objects,
/// enabled or not; each receiver gets its start first when it is active, enabled and not yet
/// started. Get it with world.system<PhysicsSystem>().
class PhysicsSystem : public WorldSystem {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    int order() const override { return SystemOrder::kPhysics; }
    void fixedStep(float dt) override;
    void componentDestroyed(Component& c) override;

    PhysicsScene& scene() { return scene_; }
    void setLayersMeet(int a, int b, bool meet) { scene_.setLayersMeet(a, b, meet); }
    void setGravity(const Vec3& g) { scene_.setGravity(g); }

    /// First solid collider hit (triggers are passed through, and so is a collider containing
    /// the origin). Poses of moved objects are brought up to date first.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = kAllLayers);
    /// Colliders touching a sphere; `out` is cleared first.
    void overlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& out,
                       uint32_t layerMask = kAllLayers, bool includeTriggers = false);
    /// Active, enabled colliders that no body moves (what navigation bakes from).
    void staticColliders(std::vector<Collider*>& out) const;
    /// Bumped whenever a static collider is added, removed, moved or reshaped.
    uint64_t staticVersion() const { return staticVersion_; }

    // Used by the physics components.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void refreshCollider(Collider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    /// Brings every moved collider's pose up to date now.
    void syncTransforms();

private:
    PhysicsScene scene_;
    std::vector<Collider*> colliders_;
    uint64_t staticVersion_ = 0;
};

}  // namespace engine
