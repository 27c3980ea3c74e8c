/*
 * Stores a local pose and derives the world pose from it lazily. Setters change local values and
 * call invalidate, which marks the subtree dirty; world getters call refresh, which recomputes
 * through the parent chain and caches the result. World setters convert their input into the
 * parent's space first, so the local values remain the single source.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    invalidate();
}

void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    invalidate();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    invalidate();
}

void Transform::setLocal(const Vec3& p, const Quat& q, const Vec3& s) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    localScale_ = s;
    invalidate();
}

void Transform::invalidate() {
    // A dirty transform has only dirty descendants, so the walk stops at the first dirty one.
    ++version_;
    if (dirty_) return;
    dirty_ = true;
    for (const auto& child : owner_.children())
        child->transform().invalidate();
}

uint32_t Transform::version() const {
    // Versions of ancestors feed in, so a moved parent shows as a change here too.
    uint32_t v = version_;
    // With versions 2 here, 3 in the parent and 1 in the grandparent, v goes 2 * 31 + 3 = 65, then
    // 65 * 31 + 1 = 2016. Unsigned overflow just wraps, so compare for equality, not order.
    for (const Transform* t = parent(); t; t = t->parent())
        v = v * 31u + t->version_;
    return v;
}

void Transform::refresh() const {
    if (!dirty_) return;
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    if (const Transform* p = parent()) {
        // Asking the parent refreshes it first, so a clean transform has clean ancestors; the
        // early stop in invalidate relies on this.
        world_ = p->localToWorld() * local;
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

const Mat4& Transform::localToWorld() const {
    refresh();
    return world_;
}

Vec3 Transform::position() const {
    refresh();
    return Vec3(world_[3]);
}

Quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent(); t; t = t->parent())
        s *= t->localScale_;
    return s;
}

// Under an unrotated parent at x = 10 with scale 2, a world x of 14 is stored as local 2.
void Transform::setPosition(const Vec3& p) {
    if (const Transform* parentT = parent())
        localPosition_ = Vec3(glm::inverse(parentT->localToWorld()) * Vec4(p, 1));
    else
        localPosition_ = p;
    invalidate();
}

void Transform::setRotation(const Quat& q) {
    // Removes the parent's rotation from the left: a world yaw of 90 under a parent yaw of 30
    // leaves a local 60.
    if (const Transform* parentT = parent())
        localRotation_ = glm::normalize(glm::inverse(parentT->rotation()) * q);
    else
        localRotation_ = glm::normalize(q);
    invalidate();
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 d = target - position();
    // A target within about 1e-6 of the position gives no usable direction, so the current
    // rotation is kept.
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(lookRotation(d, worldUp));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1));
}

}  // namespace engine
