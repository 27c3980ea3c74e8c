#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

/// The surfaces one sliding move has met so far. They all keep holding for the rest of that
/// move, so what is left of it never turns back into one of them. One per move; up to three
/// surfaces are remembered.
class SlidePlanes {
public:
    /// The motion left after a move along the unit `dir` went `advance` of its `length` and met
    /// a surface of unit normal `n`, which is remembered from then on. On walkable ground the
    /// sideways part goes on along the slope and what pushed into the ground is spent; against
    /// anything else it slides along the surface, and stops if that would turn it back against
    /// `displacement`, the whole move. Against two surfaces only the line along both is free.
    Vec3 slide(const Vec3& dir, float length, float advance, const Vec3& n, bool walkable,
               const Vec3& displacement);

private:
    std::array<Vec3, 3> planes_{};
    int count_ = 0;
};

}  // namespace engine
