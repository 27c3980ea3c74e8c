#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/ColliderId.h"

namespace engine {

struct RayHit {
    ColliderId collider;
    std::uint64_t userId = 0;
    glm::vec3 point{0.f};
    /// Unit surface normal at the hit, facing the ray's origin.
    glm::vec3 normal{0.f};
    float distance = 0.f;
};

}  // namespace engine
