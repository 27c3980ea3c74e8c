#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Description.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/ColliderBody.h"

namespace engine {

/// Makes the colliders on its object and below it move as one simulated body. A kinematic body
/// follows its transform; a dynamic one moves the transform after each fixed step (and is
/// teleported when other code moves the transform). While disabled it follows its transform
/// like a kinematic body. Velocities, forces and impulses are in world axes; they reach only a
/// dynamic body that is active and enabled.
class RigidBody : public Component, public ColliderBody {
public:
    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;

    void setKinematic(bool kinematic);
    void setUseGravity(bool gravity);
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    /// World-axis force over the next fixed step.
    void addForce(const Vec3& force);
    /// World-axis impulse: changes the velocity at once.
    void addImpulse(const Vec3& impulse);
    BodyId id() const { return bodyId(); }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    static void describe(Description<RigidBody>& d);

private:
    void check(ReadContext& ctx);
};

}  // namespace engine
