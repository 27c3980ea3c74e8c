#pragma once

#include <cstdint>

namespace engine {

/// Handle to a collider of a PhysicsScene. A removed collider's handle stays invalid for good:
/// slots are reused with a new generation, so a stale handle never reaches a newer collider.
struct ColliderId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;

    bool valid() const { return index != UINT32_MAX; }
    friend bool operator==(const ColliderId&, const ColliderId&) = default;
};

}  // namespace engine
