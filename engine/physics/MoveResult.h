#pragma once

#include "engine/core/Math.h"

namespace engine {

struct MoveResult {
    /// The collider's pose position after the move (its body's, when it is attached).
    Vec3 position{0.f};
    /// The displacement actually made.
    Vec3 moved{0.f};
    bool grounded = false;
    Vec3 groundNormal{0.f, 1.f, 0.f};
    bool hitSides = false;
    bool hitAbove = false;
    bool hitBelow = false;
};

}  // namespace engine
