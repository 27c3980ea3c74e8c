#pragma once

#include <cstdint>

namespace engine {

/// Handle to a body of a PhysicsScene; same reuse rules as ColliderId.
struct BodyId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;

    bool valid() const { return index != UINT32_MAX; }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

}  // namespace engine
