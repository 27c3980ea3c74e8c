#include "engine/physics/SlidePlanes.h"

namespace engine {

Vec3 SlidePlanes::slide(const Vec3& dir, float length, float advance, const Vec3& n, bool walkable,
                        const Vec3& displacement) {
    Vec3 rest = dir * (length - advance);
    if (walkable) {
        // On ground keep the sideways motion and follow the slope with it; what pushed down
        // into the ground is spent, so gravity does not creep the mover down slopes.
        rest.y = 0.f;
        rest.y = -(n.x * rest.x + n.z * rest.z) / n.y;
    } else {
        rest -= n * glm::dot(rest, n);
        if (glm::dot(rest, displacement) <= 0.f) rest = Vec3(0.f);
    }
    // Surfaces met earlier in this move still hold: against two of them only the line along
    // both is free (between two walls that is straight up, so a corner stops the mover).
    for (int p = 0; p < count_; ++p) {
        if (glm::dot(rest, planes_[p]) >= -1e-6f) continue;
        Vec3 crease = glm::cross(planes_[p], n);
        const float creaseLength = glm::length(crease);
        if (creaseLength < 1e-4f) {
            rest = Vec3(0.f);
            break;
        }
        // Multiplied by the inverse, as Bullet divides a vector, so both give the same bits.
        crease *= 1.f / creaseLength;
        rest = crease * glm::dot(rest, crease);
        for (int q = 0; q < count_; ++q) {
            if (q != p && glm::dot(rest, planes_[q]) < -1e-6f) rest = Vec3(0.f);
        }
        break;
    }
    if (count_ < 3) planes_[count_++] = n;
    return rest;
}

}  // namespace engine
