#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/ColliderId.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/MoveResult.h"
#include "engine/physics/MoveSettings.h"
#include "engine/physics/PairTable.h"
#include "engine/physics/PhysicsStats.h"
#include "engine/physics/SceneRayHit.h"
#include "engine/physics/TriggerEvent.h"

class btBroadphaseProxy;
class btCollisionDispatcher;
class btCollisionObject;
class btConvexShape;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btSphereShape;
class btTransform;
class btVector3;

namespace engine {

/// Colliders, bodies, triggers, ray casts and the character mover of one scene, over Bullet.
///
/// Everything is addressed by handles; a call with a stale or invalid handle does nothing and
/// reports false or a default value. Single-threaded: call from the thread that steps it.
///
/// Each collider is one collision object of its own, whether it stands alone or is attached to
/// a body, so layers, triggers, hits and events are always per collider. A kinematic or dynamic
/// body adds one simulated object built from its enabled solid colliders; it meets the other
/// bodies and the standalone (or static-body) solid colliders.
class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // --- Layers and gravity -------------------------------------------------------------------

    /// Says whether layers a and b (0..31) meet, for contacts, triggers and the mover; all meet
    /// at first. Changing it after colliders exist re-sorts every pair: set it up before loading.
    void setLayersMeet(int a, int b, bool meet);
    bool layersMeet(int a, int b) const;
    void setGravity(Vec3 gravity);
    Vec3 gravity() const { return gravity_; }

    // --- Colliders ----------------------------------------------------------------------------

    /// Returns an invalid id when the description is malformed (bad sizes, layer outside 0..31,
    /// unknown body). An enabled collider that already overlaps a trigger reports an entry at
    /// the next step.
    ColliderId addCollider(const ColliderDesc& desc);
    /// Ends the collider's overlaps without exit events and drops its undelivered events.
    bool removeCollider(ColliderId id);
    bool isValid(ColliderId id) const;
    std::size_t colliderCount() const { return colliderCount_; }

    /// Disabling ends the collider's overlaps without exit events and drops its undelivered
    /// events; enabling while overlapping reports an entry at the next step.
    bool setColliderEnabled(ColliderId id, bool enabled);
    bool colliderEnabled(ColliderId id) const;
    /// World pose of a standalone collider, or pose in its body's frame when attached.
    bool setColliderPose(ColliderId id, Vec3 position, Quat rotation);
    Vec3 colliderPosition(ColliderId id) const;
    /// World position of the shape's centre (pose, body and centre offset applied).
    Vec3 colliderWorldCentre(ColliderId id) const;
    bool setColliderShape(ColliderId id, const ColliderShape& shape);
    bool setColliderCentre(ColliderId id, Vec3 centre);
    bool setColliderTrigger(ColliderId id, bool trigger);
    bool setColliderLayer(ColliderId id, int layer);
    bool colliderIsTrigger(ColliderId id) const;
    std::uint64_t colliderUserId(ColliderId id) const;
    void* colliderUserData(ColliderId id) const;
    BodyId colliderBody(ColliderId id) const;

    // --- Bodies -------------------------------------------------------------------------------

    BodyId addBody(const BodyDesc& desc);
    /// Detaches the body's colliders (they stay where they are, as standalone colliders).
    bool removeBody(BodyId id);
    bool isValid(BodyId id) const;
    /// Attaches a collider at a pose in the body's frame; a collider has at most one body.
    bool attachCollider(ColliderId collider, BodyId body, Vec3 localPosition, Quat localRotation);
    /// The collider stays at its current world pose, now standalone.
    bool detachCollider(ColliderId collider);

    /// Teleports the body (and its colliders) at once; queries see the new pose right away.
    bool setBodyPose(BodyId id, Vec3 position, Quat rotation);
    Vec3 bodyPosition(BodyId id) const;
    Quat bodyRotation(BodyId id) const;
    /// Switches the body between static, kinematic and dynamic at any time.
    bool setBodyType(BodyId id, BodyType type);
    BodyType bodyType(BodyId id) const;
    bool setBodyMass(BodyId id, float mass);
    bool setBodyGravity(BodyId id, bool useGravity);
    bool setBodyFreezeRotation(BodyId id, bool freeze);
    bool setVelocity(BodyId id, Vec3 velocity);
    Vec3 velocity(BodyId id) const;
    bool setAngularVelocity(BodyId id, Vec3 velocity);
    /// World-axis force applied over the next step only.
    bool addForce(BodyId id, Vec3 force);
    /// World-axis impulse; changes the velocity at once.
    bool addImpulse(BodyId id, Vec3 impulse);

    // --- Stepping and trigger events ----------------------------------------------------------

    /// Runs one simulation step of dt seconds, then finds the trigger overlaps that began or
    /// ended. Afterwards triggerEvents() holds all of the step's exits, then all its entries.
    /// Never call step while delivering the previous step's events.
    void step(float dt);
    /// Events of the last step. Disabling or removing a collider, or dropTriggerEvents, marks its
    /// events `dropped` in place (the vector never changes size between steps), so a delivery
    /// loop over this vector may disable colliders as it goes and just skip dropped events.
    const std::vector<TriggerEvent>& triggerEvents() const { return events_; }
    void dropTriggerEvents(ColliderId id);
    const PhysicsStats& stats() const { return stats_; }

    // --- Queries ------------------------------------------------------------------------------

    /// First solid (non-trigger) collider on a layer in layerMask hit by the ray within
    /// maxDistance. Colliders containing the origin are passed through.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                 SceneRayHit& hit) const;
    /// Colliders on a layer in layerMask that touch the sphere, in no particular order. `out` is
    /// cleared first; returns its size.
    std::size_t overlapSphere(Vec3 centre, float radius, std::uint32_t layerMask,
                              bool includeTriggers, std::vector<ColliderId>& out) const;

    // --- Character mover ----------------------------------------------------------------------

    /// Sweeps the collider (usually a capsule) by displacement, sliding along what it meets:
    /// solid colliders whose layer meets its own, never triggers, itself or its body's other
    /// colliders. Moves the collider's body instead when it is attached. Gravity is the
    /// caller's: put it in the displacement. A disabled collider does not move.
    MoveResult moveCharacter(ColliderId id, Vec3 displacement, const MoveSettings& settings = {});

private:
    struct ColliderSlot;
    struct BodySlot;
    class BroadphaseFilter;
    class PairTracker;
    class OverlapResult;
    class RayCallback;
    class SweepCallback;
    class SphereCollector;
    struct SweepHit;

    ColliderSlot* slot(ColliderId id);
    const ColliderSlot* slot(ColliderId id) const;
    BodySlot* slot(BodyId id);
    const BodySlot* slot(BodyId id) const;

    std::uint32_t meetMask(int layer) const { return layerRows_[static_cast<std::size_t>(layer)]; }
    btTransform localPose(const ColliderSlot& c) const;
    btTransform colliderTransform(const ColliderSlot& c) const;
    void updateColliderTransform(std::uint32_t index);
    void refreshBounds(btCollisionObject* object);
    void insertCollider(std::uint32_t index);
    void withdrawCollider(std::uint32_t index);
    void refreshCollider(std::uint32_t index);
    void purgePairs(std::uint32_t index);
    void eraseEntry(std::size_t entry);
    void markDropped(std::uint32_t index);
    void rebuildShape(std::uint32_t index);
    void applyColliderFlags(ColliderSlot& c);

    void createSim(std::uint32_t body);
    void destroySim(std::uint32_t body);
    void configureSim(std::uint32_t body);
    void rebuildBody(std::uint32_t body);
    void updateBodyChild(std::uint32_t body, std::uint32_t collider);
    void refreshBodyColliders(std::uint32_t body);
    void syncDynamicBodies();

    bool shapesOverlap(const btCollisionObject* a, const btCollisionObject* b) const;
    void findTriggerEvents();
    void pushEvent(std::vector<TriggerEvent>& out, TriggerPhase phase, std::uint32_t a,
                   std::uint32_t b) const;

    SweepHit sweep(SweepCallback& callback, const btTransform& from, const btVector3& motion) const;
    void slide(SweepCallback& callback, const btTransform& start, btVector3& position,
               const btVector3& displacement, const MoveSettings& settings, float minGroundY,
               MoveResult& result) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<BroadphaseFilter> filter_;
    std::unique_ptr<PairTracker> tracker_;
    std::unique_ptr<btSphereShape> placeholder_;

    std::vector<ColliderSlot> colliders_;
    std::vector<std::uint32_t> freeColliders_;
    std::size_t colliderCount_ = 0;
    std::vector<BodySlot> bodies_;
    std::vector<std::uint32_t> freeBodies_;
    std::size_t dynamicCount_ = 0;

    std::array<std::uint32_t, 32> layerRows_{};
    Vec3 gravity_{0.f, -9.81f, 0.f};

    PairTable pairs_;
    std::size_t goneCount_ = 0;
    std::uint32_t silent_ = UINT32_MAX;  // collider whose pairs vanish without exits
    bool shuttingDown_ = false;
    std::uint64_t epoch_ = 1;
    std::vector<TriggerEvent> events_;
    std::vector<TriggerEvent> entries_;
    PhysicsStats stats_;
};

}  // namespace engine
