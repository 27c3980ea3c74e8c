#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider;

/// A ray cast's hit among the collider components (PhysicsSystem::raycast).
struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
};

}  // namespace engine
