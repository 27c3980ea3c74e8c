#pragma once
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

/// Position, rotation and scale of a scene object relative to its parent. World values are
/// computed on demand and cached until this transform or an ancestor changes.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return owner_; }
    Transform* parent() const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }
    /// Sets position, rotation and scale at once (one invalidation).
    void setLocal(const Vec3& p, const Quat& q, const Vec3& s);

    Vec3 position() const;
    Quat rotation() const;
    /// World scale as the product of the local scales (exact without rotated, skewed parents).
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    /// Turns so that forward points at `target`.
    void lookAt(const Vec3& target, const Vec3& worldUp = kUp);
    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotate(const Vec3& eulerDegrees) {
        setLocalRotation(localRotation_ * quatFromEuler(eulerDegrees));
    }

    const Mat4& localToWorld() const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }

    /// Bumped whenever the world pose changes; systems compare it to skip unchanged objects.
    uint32_t version() const;

private:
    friend class SceneObject;
    void invalidate();
    void refresh() const;

    SceneObject& owner_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable Mat4 world_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    mutable uint32_t version_ = 0;
};

}  // namespace engine
