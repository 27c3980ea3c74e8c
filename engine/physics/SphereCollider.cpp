/*
 * Checks a sphere collider's radius when it is read and turns it into a world-sized shape for the
 * physics scene.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/ContentRange.h"

namespace engine {

void SphereCollider::describe(Description<SphereCollider>& d) {
    d.base<Collider>().field("radius", &SphereCollider::radius).validate(&SphereCollider::check);
}

void SphereCollider::check(ReadContext& ctx) {
    if (!(radius > 0))
        ctx.fieldError("radius", "must be above zero");
    else if (!inContentRange(radius))
        ctx.fieldError("radius", "must be at most 100000");
}

ColliderShape SphereCollider::shape() const {
    // A sphere stays round: the largest scale axis wins.
    const Vec3 s = glm::abs(transform().lossyScale());
    // The absolute scale keeps mirrored objects valid: radius 0.5 under scale (1, -3, 2) gives
    // 1.5.
    return ColliderShape::sphere(radius * std::max({s.x, s.y, s.z}));
}

}  // namespace engine
