/*
 * Describes, checks and builds a capsule collider from an unscaled radius and tip-to-tip height.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/ContentRange.h"

namespace engine {

void CapsuleCollider::describe(Description<CapsuleCollider>& d) {
    d.base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .validate(&CapsuleCollider::check);
}

void CapsuleCollider::check(ReadContext& ctx) {
    if (!(radius > 0))
        ctx.fieldError("radius", "must be above zero");
    else if (!inContentRange(radius))
        ctx.fieldError("radius", "must be at most 100000");
    // Separate from the radius test, so one read can report both fields.
    if (!(height > 0))
        ctx.fieldError("height", "must be above zero");
    else if (!inContentRange(height))
        ctx.fieldError("height", "must be at most 100000");
}

void CapsuleCollider::setSize(float r, float h) {
    radius = r;
    height = h;
    shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    const Vec3 s = glm::abs(transform().lossyScale());
    // A capsule's cross-section stays round, so the larger of the x and z scales sets the radius:
    // scale (1, 2, 3) turns radius 0.5, height 2 into radius 1.5, height 4.
    return ColliderShape::capsule(radius * std::max(s.x, s.z), height * s.y);
}

}  // namespace engine
