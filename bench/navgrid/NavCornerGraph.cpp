/*
 * Links each corner to the corners it sees where a taut path could bend, keeping all edges in one
 * array in corner order, with first_ marking where each corner's range starts.
 */
#include "bench/navgrid/NavCornerGraph.h"

#include <cmath>

namespace engine {

void NavCornerGraph::clear() {
    count_ = 0;
    first_.clear();
    edges_.clear();
}

void NavCornerGraph::build(const NavRegionMap& map) {
    clear();
    const int n = map.cornerCount();
    count_ = n;
    first_.assign(n + 1, 0);
    std::vector<int> seen;
    seen.reserve(256);
    for (int a = 0; a < n; ++a) {
        const NavRegionMap::Corner& ca = map.corner(a);
        const glm::dvec2 pa(ca.x, ca.z);
        std::span<const int32_t> regions = map.cornerRegions(a);
        map.visibleCorners(pa, {regions.data(), regions.size()}, a, nullptr, seen);
        for (int b : seen) {
            const NavRegionMap::Corner& cb = map.corner(b);
            // Taut at both ends: `b` must also lie beside `a`'s blocked cell, not behind it.
            const double dx = double(cb.x - ca.x) * ca.qx, dz = double(cb.z - ca.z) * ca.qz;
            // A corner level with `a` on either axis gives a zero product and is kept.
            if (dx * dz > 0) continue;
            edges_.push_back({b, float(std::hypot(double(cb.x - ca.x), double(cb.z - ca.z)))});
        }
        // Set even when no edge was added, which leaves an empty range.
        first_[a + 1] = int(edges_.size());
    }
}

}  // namespace engine
