#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/BodyId.h"

namespace engine {

class PhysicsSystem;

/// Mixin of the components that carry the colliders on their object and below it as one body:
/// RigidBody, CharacterMover and NavAgent. The nearest one up a collider's hierarchy owns it;
/// the collider is then no longer static, and its trigger events also go to the components of
/// the owner's object. Owning depends only on the component being there (enabled or not), so
/// disabling an agent or a rigid body never turns its colliders into level geometry.
class ColliderBody {
public:
    ColliderBody() = default;
    ColliderBody(const ColliderBody&) = delete;
    ColliderBody& operator=(const ColliderBody&) = delete;
    virtual ~ColliderBody() = default;

    /// The body in the physics scene; valid while the owner has colliders in the scene (and, for
    /// a rigid body, while it is active and enabled).
    BodyId bodyId() const { return body_; }

private:
    friend class PhysicsSystem;
    BodyId body_;
    int colliders_ = 0;    // attached colliders in the scene
    bool pinned_ = false;  // an enabled rigid body keeps its body with no collider
    int listIndex_ = -1;
    uint32_t syncedVersion_ = ~0u;
    Vec3 writtenPosition_{0};
    Quat writtenRotation_{1, 0, 0, 0};
    BodyType appliedType_ = BodyType::Kinematic;
    float appliedMass_ = 1;
    bool appliedGravity_ = true;
    bool appliedFreeze_ = false;
};

}  // namespace engine
