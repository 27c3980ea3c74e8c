#pragma once
// The answer to a path query.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A path as its corners, first the start and last the end, straight between them. Reusing one
/// NavPath across queries keeps its storage, so steady-state queries do not allocate.
struct NavPath {
    std::vector<Vec3> corners;
    float length = 0.0f;  ///< along the corners, in metres
    /// True when the path ends at the walkable point nearest the requested goal; false when that
    /// point cannot be reached and the path ends at the nearest point that can.
    bool complete = false;
};

}  // namespace engine
