#include "engine/render/Frustum.h"

namespace engine {

Frustum Frustum::fromViewProjection(const Mat4& m) {
    // Planes from the rows of the matrix (glm stores columns: m[column][row]).
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Frustum f;
    f.planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : f.planes_) {
        const float len = glm::length(Vec3(p));
        if (len > 0) p /= len;
    }
    return f;
}

bool Frustum::intersects(const BoundingBox& box) const {
    for (const Vec4& p : planes_) {
        // The corner farthest along the plane normal decides.
        const Vec3 corner(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                          p.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(Vec3(p), corner) + p.w < 0) return false;
    }
    return true;
}

}  // namespace engine
