#pragma once
// A static solid given to the navigation bake.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// One static collider in world space. The bake copies what it needs, so shapes may be discarded
/// afterwards. Everything passed in shapes the walkable area (its top can be stood on, its body
/// blocks); a shape that must not matter to navigation (a door leaf, a trigger) is left out of
/// the list by the caller.
struct NavShape {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< boxes only; any orientation
    glm::vec3 halfExtents{0.5f};                 ///< boxes only
    float radius = 0.5f;                         ///< spheres and capsules
    float halfHeight = 0.0f;  ///< capsules: half the length of the straight part, along y

    static NavShape box(const glm::vec3& center, const glm::vec3& halfExtents,
                        const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    static NavShape sphere(const glm::vec3& center, float radius);
    /// A capsule standing upright: its axis is vertical through `center`.
    static NavShape capsule(const glm::vec3& center, float radius, float halfHeight);

    /// Finite values, positive sizes and a usable rotation.
    bool valid() const;
    /// World-space bounding box.
    void bounds(glm::vec3& lo, glm::vec3& hi) const;
};

}  // namespace engine
