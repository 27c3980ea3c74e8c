#pragma once
// A static solid given to the navigation bake.
#include "engine/core/Math.h"

namespace engine {

/// One static collider in world space. The bake copies what it needs, so shapes may be discarded
/// afterwards. Everything passed in shapes the walkable area (its top can be stood on, its body
/// blocks); a shape that must not matter to navigation (a door leaf, a trigger) is left out of
/// the list by the caller.
struct NavShape {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    Vec3 center{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< boxes only; any orientation
    Vec3 halfExtents{0.5f};                 ///< boxes only
    float radius = 0.5f;                    ///< spheres and capsules
    float halfHeight = 0.0f;  ///< capsules: half the length of the straight part, along y

    static NavShape box(const Vec3& center, const Vec3& halfExtents,
                        const Quat& rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f));
    static NavShape sphere(const Vec3& center, float radius);
    /// A capsule standing upright: its axis is vertical through `center`.
    static NavShape capsule(const Vec3& center, float radius, float halfHeight);

    /// Finite values, positive sizes and a usable rotation.
    bool valid() const;
    /// World-space bounding box.
    void bounds(Vec3& lo, Vec3& hi) const;
};

}  // namespace engine
