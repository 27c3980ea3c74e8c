#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/ColliderId.h"

namespace engine {

/// A ray cast's hit in the physics scene, by handle. Components get a RaycastHit, which names
/// the Collider instead.
struct SceneRayHit {
    ColliderId collider;
    std::uint64_t userId = 0;
    Vec3 point{0.f};
    /// Unit surface normal at the hit, facing the ray's origin.
    Vec3 normal{0.f};
    float distance = 0.f;
};

}  // namespace engine
