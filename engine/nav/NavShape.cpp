/*
 * Builds the solids a navigation bake takes in, tests their numbers and finds the world box around
 * each. The factories only fill in the fields their kind uses and check nothing, so a bad size
 * goes unnoticed until valid() is called. bounds() normalises the rotation of a box and so needs
 * one that valid() accepts.
 */
#include "engine/nav/NavShape.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

NavShape NavShape::box(const glm::vec3& center, const glm::vec3& halfExtents,
                       const glm::quat& rotation) {
    NavShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.halfExtents = halfExtents;
    s.rotation = rotation;
    return s;
}

NavShape NavShape::sphere(const glm::vec3& center, float radius) {
    NavShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

NavShape NavShape::capsule(const glm::vec3& center, float radius, float halfHeight) {
    NavShape s;
    s.kind = Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.halfHeight = halfHeight;
    return s;
}

bool NavShape::valid() const {
    if (!finite(center)) return false;
    switch (kind) {
        case Kind::Box: {
            // The rotation need not be of unit length, since bounds() normalises it, but one of
            // almost no length has no direction to normalise.
            const float len =
                glm::length(glm::vec4(rotation.x, rotation.y, rotation.z, rotation.w));
            return finite(halfExtents) && halfExtents.x > 0 && halfExtents.y > 0 &&
                   halfExtents.z > 0 && std::isfinite(len) && len > 1e-6f;
        }
        case Kind::Sphere:
            return std::isfinite(radius) && radius > 0;
        case Kind::Capsule:
            return std::isfinite(radius) && radius > 0 && std::isfinite(halfHeight) &&
                   halfHeight >= 0;
    }
    // Reached only when kind holds a value outside the enum.
    return false;
}

void NavShape::bounds(glm::vec3& lo, glm::vec3& hi) const {
    glm::vec3 extent(radius, radius + (kind == Kind::Capsule ? halfHeight : 0.0f), radius);
    if (kind == Kind::Box) {
        // The columns of m are the box's own axes in world space. Adding their absolute values,
        // each scaled by its half extent, gives the farthest reach along x, y and z: half extents
        // (2, 1, 1) turned 90 degrees about y give (1, 1, 2).
        const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
        extent = glm::abs(m[0]) * halfExtents.x + glm::abs(m[1]) * halfExtents.y +
                 glm::abs(m[2]) * halfExtents.z;
    }
    lo = center - extent;
    hi = center + extent;
}

}  // namespace engine
