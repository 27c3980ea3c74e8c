#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Description.h"
#include "engine/physics/ColliderId.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class RigidBody;
class PhysicsSystem;

/// Base of the collider components. A collider lives in the physics scene while it is active
/// and enabled; its pose follows its object's transform. It belongs to the nearest body up its
/// hierarchy (a RigidBody, a CharacterMover or a NavAgent); trigger events go to the components
/// of both colliders' objects and of each collider's body object, enabled or not.
class Collider : public Component {
public:
    bool isTrigger = false;
    /// Offset of the shape from the object's origin, in the object's frame.
    Vec3 center{0};
    /// 0..31; the physics system's layer matrix says which layers meet.
    int layer = 0;
    /// A static solid collider blocks navigation unless this is cleared (door leaves).
    bool navBlocking = true;

    void setTrigger(bool trigger);
    void setCenter(const Vec3& c);
    void setLayer(int l);

    /// The shape in the object's frame, scaled by the object's world scale.
    virtual ColliderShape shape() const = 0;
    /// The object that receives this collider's events as its body's (null: none).
    SceneObject* bodyObject() const;
    /// Whether no rigid body, mover or agent moves this collider.
    bool isStatic() const;
    ColliderId id() const { return id_; }
    /// Centre of the shape in world space.
    Vec3 worldCenter() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(Description<Collider>& d);

protected:
    /// Subclasses call this when a shape field changes at run time.
    void shapeChanged();

private:
    friend class PhysicsSystem;
    ColliderId id_;
    uint32_t syncedVersion_ = ~0u;
};

}  // namespace engine
