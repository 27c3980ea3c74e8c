#pragma once
// Math vocabulary of the engine. Axes: +x right, +y up, +z forward; angles in degrees at the API.
#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;
/// Per-axis flags, as the comparisons of two Vec2 give.
using BVec2 = glm::bvec2;

/// RGBA colour, components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
};

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

/// Rotation from Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
Quat quatFromEuler(const Vec3& degrees);
/// Euler angles in degrees, each in [0, 360), the inverse of quatFromEuler.
Vec3 eulerFromQuat(const Quat& q);
/// Rotation whose forward (+z) points along `direction` with `up` as the up hint.
Quat lookRotation(const Vec3& direction, const Vec3& up = kUp);
/// Signed smallest difference b - a of two angles in degrees, in (-180, 180].
float deltaAngle(float a, float b);

}  // namespace engine
