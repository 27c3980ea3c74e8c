/*
 * Describes, checks and builds a box collider from its full edge lengths.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/ContentRange.h"

namespace engine {

void BoxCollider::describe(Description<BoxCollider>& d) {
    d.base<Collider>().field("size", &BoxCollider::size).validate(&BoxCollider::check);
}

void BoxCollider::check(ReadContext& ctx) {
    // The negated test also catches NaN, since every comparison with NaN is false.
    if (!(size.x > 0 && size.y > 0 && size.z > 0))
        ctx.fieldError("size", "must be above zero");
    else if (!inContentRange(size))
        ctx.fieldError("size", "must be at most 100000 on each axis");
}

void BoxCollider::setSize(const Vec3& s) {
    size = s;
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    // The absolute scale keeps a mirrored object's box positive: size 2 at scale -3 gives 6.
    return ColliderShape::box(size * glm::abs(transform().lossyScale()));
}

}  // namespace engine
