#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Description.h"
#include "engine/physics/ColliderId.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class ColliderBody;
class PhysicsSystem;

/// Base of the collider components. A collider lives in the physics scene while it is active
/// and enabled; its pose follows its object's transform (read at each fixed step and before each
/// query). It belongs to the nearest body up its hierarchy (a RigidBody, a CharacterMover or a
/// NavAgent); trigger events go to the components of both colliders' objects and of each
/// collider's body object, enabled or not. Two colliders of one object never report each other.
/// The setters apply at once; fields written directly are picked up at the next fixed step.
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
    /// Layers outside 0..31 are refused with a log line.
    void setLayer(int l);
    void setNavBlocking(bool blocking);

    /// The shape in the object's frame, scaled by the object's world scale.
    virtual ColliderShape shape() const = 0;
    /// The object that receives this collider's events as its body's (null: none).
    SceneObject* bodyObject() const;
    /// Whether no rigid body, mover or agent moves this collider.
    bool isStatic() const { return bodyObject() == nullptr; }
    /// The handle in the physics scene; valid while the collider is active and enabled.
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
    /// What the physics scene was last given, to notice changes.
    struct Applied {
        bool trigger = false;
        bool navBlocking = true;
        int layer = 0;
        Vec3 center{0};  // scaled
        ColliderShape shape;
        bool badShape = false;
        Vec3 position{0};  // world pose given to the scene while standalone
        Quat rotation{1, 0, 0, 0};
    };

    void check(ReadContext& ctx);

    ColliderId id_;
    uint32_t syncedVersion_ = ~0u;
    ColliderBody* owner_ = nullptr;  // the body it is attached to in the scene
    SceneObject* ownerObject_ = nullptr;
    SceneObject* syncedParent_ = nullptr;  // a new parent may mean a new owner
    int index_ = -1;                       // in the physics system's list
    Applied applied_;
};

}  // namespace engine
