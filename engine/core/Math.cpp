/*
 * Converts between Euler degrees and quaternions, builds look rotations and compares angles, with
 * wrap360 bringing raw degrees into [0, 360).
 */
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

namespace {
float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-9 rounds to exactly 360 in the addition above, so it is folded
    // back to 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Quat quatFromEuler(const Vec3& d) {
    const Quat qx = glm::angleAxis(glm::radians(d.x), kRight);
    const Quat qy = glm::angleAxis(glm::radians(d.y), kUp);
    const Quat qz = glm::angleAxis(glm::radians(d.z), kForward);
    return qy * qx * qz;
}

Vec3 eulerFromQuat(const Quat& q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const Mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.9999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll share an axis; put it all in yaw.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With roll at 0 the first column is (cos y, 0, -sin y), which gives yaw alone.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Quat lookRotation(const Vec3& direction, const Vec3& up) {
    const float len = glm::length(direction);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = direction / len;
    Vec3 r = glm::cross(up, f);
    // An up hint parallel to f gives no right axis, so z stands in for it, or x when f is itself
    // near z.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.z) < 0.9f ? kForward : kRight, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::quat_cast(Mat3(r, u, f));
}

// From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
float deltaAngle(float a, float b) {
    float d = wrap360(b - a);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

}  // namespace engine
