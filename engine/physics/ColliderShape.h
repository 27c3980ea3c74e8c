#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

/// Geometry of a collider in its own frame, centred on the origin. A capsule runs along local y;
/// its height is the full length tip to tip, as content gives it.
class ColliderShape {
public:
    ColliderShape() = default;

    static ColliderShape box(Vec3 size);
    static ColliderShape sphere(float radius);
    static ColliderShape capsule(float radius, float height);

    ShapeKind kind() const { return kind_; }
    /// Half extents for a box; for a sphere or capsule, the half size of its bounding box.
    Vec3 halfExtents() const;
    float radius() const { return radius_; }
    /// Total capsule height (tip to tip); 2 * radius for a sphere.
    float height() const;
    /// Length of a capsule's straight part: height - 2 * radius, never below 0.
    float cylinderHeight() const;

    /// True when every size is finite and above zero.
    bool isValid() const;

    /// Signed distance from a point in the shape's frame to its surface: negative inside.
    float signedDistance(Vec3 localPoint) const;
    /// Outward unit normal of the surface nearest to a point in the shape's frame.
    Vec3 surfaceNormal(Vec3 localPoint) const;

private:
    ShapeKind kind_ = ShapeKind::Box;
    Vec3 halfExtents_{0.5f};
    float radius_ = 0.5f;
    float height_ = 1.f;
};

}  // namespace engine
