/*
 * Tests the bake parameters one after another and stops at the first bad one, so `error` gets a
 * single message and stays untouched on success.
 */
#include "engine/nav/NavBakeSettings.h"

#include <cmath>

namespace engine {

bool NavBakeSettings::check(std::string& error) const {
    // NaN compares false with everything, so `cellSize <= 0` alone would let it pass.
    const auto bad = [](float v) { return !std::isfinite(v); };
    if (bad(cellSize) || cellSize <= 0) return error = "cell size must be positive", false;
    if (bad(agentRadius) || agentRadius < 0)
        return error = "agent radius must not be negative", false;
    if (bad(agentHeight) || agentHeight <= 0) return error = "agent height must be positive", false;
    if (bad(maxClimb) || maxClimb < 0) return error = "max climb must not be negative", false;
    if (bad(maxSlopeDegrees) || maxSlopeDegrees < 0 || maxSlopeDegrees >= 90)
        return error = "max slope must be in [0, 90) degrees", false;
    if (bad(tileSize) || tileSize <= 0) return error = "tile size must be positive", false;
    return true;
}

}  // namespace engine
