#pragma once
// How the walkable area is baked: the agent that walks it and the cell size of the raster.
#include <string>

namespace engine {

/// Parameters of a bake. Lengths in metres; the same values apply to every agent of the mesh.
struct NavBakeSettings {
    float agentRadius = 0.3f;       ///< obstacles are inflated by this much
    float agentHeight = 1.8f;       ///< headroom needed above a standing surface
    float maxClimb = 0.3f;          ///< steps up to this height are walked over
    float cellSize = 0.1f;          ///< raster resolution on the xz plane
    float maxSlopeDegrees = 45.0f;  ///< steeper tops are not standing surfaces
    float tileSize = 32.0f;         ///< levels wider than 1.5 tiles bake in tiles this wide
    int maxCells = 16'000'000;      ///< larger rasters are refused with an error

    /// False with a message naming the bad value.
    bool check(std::string& error) const;
};

}  // namespace engine
