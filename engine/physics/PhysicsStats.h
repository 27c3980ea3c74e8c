#pragma once

#include <cstddef>

namespace engine {

/// Counters of the last PhysicsScene::step, for benchmarks and diagnostics.
struct PhysicsStats {
    /// Candidate pairs (bounding boxes touch, at least one trigger) being tracked.
    std::size_t trackedPairs = 0;
    /// Exact overlap tests run by the last step; unchanged pairs are not tested again.
    std::size_t pairTests = 0;
};

}  // namespace engine
