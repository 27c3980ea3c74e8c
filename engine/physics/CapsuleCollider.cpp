#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::describe(Description<CapsuleCollider>& d) {
    d.base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .validate(&CapsuleCollider::check);
}

void CapsuleCollider::check(ReadContext& ctx) {
    if (!(radius > 0)) ctx.fieldError("radius", "must be above zero");
    if (!(height > 0)) ctx.fieldError("height", "must be above zero");
}

void CapsuleCollider::setSize(float r, float h) {
    radius = r;
    height = h;
    shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    const Vec3 s = glm::abs(transform().lossyScale());
    return ColliderShape::capsule(radius * std::max(s.x, s.z), height * s.y);
}

}  // namespace engine
