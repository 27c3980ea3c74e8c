#pragma once

#include <glm/vec3.hpp>

namespace engine {

struct MoveResult {
    /// The collider's pose position after the move (its body's, when it is attached).
    glm::vec3 position{0.f};
    /// The displacement actually made.
    glm::vec3 moved{0.f};
    bool grounded = false;
    glm::vec3 groundNormal{0.f, 1.f, 0.f};
    bool hitSides = false;
    bool hitAbove = false;
    bool hitBelow = false;
};

}  // namespace engine
