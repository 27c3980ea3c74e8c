#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/physics/MoveResult.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class CharacterMover;
class Collider;
class ColliderBody;
class RigidBody;
class SceneObject;

/// The world's physics: keeps the physics scene in step with the colliders and bodies of active
/// objects, runs one physics step per fixed step, then delivers the step's trigger events (all
/// exits, then all entries) to the components of both colliders' objects and body objects,
/// enabled or not; each receiver gets its start first when it is active, enabled and not yet
/// started. Get it with world.system<PhysicsSystem>().
/// Main thread only.
class PhysicsSystem : public WorldSystem {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    void fixedStep(float dt) override;
    void componentDestroyed(Component& c) override;

    PhysicsScene& scene() { return scene_; }
    /// Set the layer matrix up before the level loads: changing it re-sorts every pair.
    void setLayersMeet(int a, int b, bool meet) { scene_.setLayersMeet(a, b, meet); }
    void setGravity(const Vec3& g) { scene_.setGravity(g); }

    /// First solid collider hit (triggers are passed through, and so is a collider containing
    /// the origin). `direction` need not be unit length; distances are in world units. Poses of
    /// moved objects are brought up to date first.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = kAllLayers);
    /// Colliders touching a sphere; `out` is cleared first.
    void overlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& out,
                       uint32_t layerMask = kAllLayers, bool includeTriggers = false);
    /// Active, enabled colliders that no body moves (what navigation bakes from), triggers
    /// included; `out` is cleared first.
    void staticColliders(std::vector<Collider*>& out) const;
    /// Bumped whenever a static collider is added, removed, moved or reshaped, or turns into or
    /// out of a trigger or a navigation blocker.
    uint64_t staticVersion() const { return staticVersion_; }

    // Used by the physics components.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    /// Re-reads the collider's trigger flag, layer, centre, shape and navBlocking now.
    void refreshCollider(Collider& c);
    /// An enabled rigid body keeps a simulated body; a disabled one follows its transform.
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    /// Re-reads a rigid body's kinematic flag, gravity, mass and frozen rotation now.
    void refreshBody(RigidBody& b);
    /// A body component appeared on `root` (or went away): the colliders in the scene at and
    /// below it find their owner again.
    void ownersChanged(SceneObject& root);
    /// Sweeps and slides the mover, then sets its object's position.
    MoveResult moveCharacter(CharacterMover& mover, const Vec3& displacement);
    /// Brings every moved collider's pose up to date now.
    void syncTransforms();

private:
    struct BodyEntry {
        ColliderBody* body = nullptr;
        Component* component = nullptr;
        RigidBody* rigid = nullptr;
    };

    void sync(bool fields);
    void syncBody(BodyEntry& e, bool fields);
    void syncCollider(Collider& c, bool fields);
    void applyFields(Collider& c);
    void placeCollider(Collider& c);
    void writeBack();
    void deliverTriggerEvents();
    void deliver(size_t event, Collider& self, Collider& other, bool enter);
    bool deliverTo(SceneObject& o, size_t event, Collider& other, bool enter);

    static BodyEntry findOwner(const SceneObject& o);
    static BodyType wantedType(const BodyEntry& e);
    BodyEntry* entryOf(ColliderBody* b);
    void attach(Collider& c, const BodyEntry& owner);
    void detach(Collider& c);
    void ensureBody(const BodyEntry& e);
    void dropIfUnused(ColliderBody& b);
    void release(ColliderBody& b);
    void reown(Collider& c);
    void staticChanged(const Collider& c);

    PhysicsScene scene_;
    std::vector<Collider*> colliders_;
    std::vector<BodyEntry> bodies_;
    std::vector<ColliderId> idScratch_;
    uint64_t staticVersion_ = 0;
};

}  // namespace engine
