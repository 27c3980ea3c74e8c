#include "engine/nav/NavCornerGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// rowI[j] = min(rowI[j], dik + rowK[j]); kept apart so the compiler vectorises it, with a wider
// variant picked at run time where the processor has one.
#if defined(__GNUC__) && !defined(__clang__)
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
__attribute__((optimize("tree-vectorize")))
#endif
void relaxRow(float* __restrict rowI, const float* __restrict rowK, float dik, int n) {
    for (int j = 0; j < n; ++j) {
        const float via = dik + rowK[j];
        rowI[j] = via < rowI[j] ? via : rowI[j];
    }
}

}  // namespace

void NavCornerGraph::clear() {
    count_ = 0;
    first_.clear();
    edges_.clear();
    dist_.clear();
}

bool NavCornerGraph::build(const NavRegionMap& map, int maxCorners, std::string& error) {
    clear();
    const int n = map.cornerCount();
    if (n > maxCorners) {
        error = "too many corners for the distance table (" + std::to_string(n) + " > " +
                std::to_string(maxCorners) + "); use a coarser cell size or raise maxCorners";
        return false;
    }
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
            if (dx * dz > 0) continue;
            edges_.push_back({b, float(std::hypot(double(cb.x - ca.x), double(cb.z - ca.z)))});
        }
        first_[a + 1] = int(edges_.size());
    }

    // All pairs by Floyd-Warshall: the graph is small and dense enough that the plain triple loop,
    // which vectorises, beats one heap-based search per corner.
    constexpr float inf = std::numeric_limits<float>::infinity();
    dist_.assign(size_t(n) * n, inf);
    for (int a = 0; a < n; ++a) {
        float* row = dist_.data() + size_t(a) * n;
        row[a] = 0;
        for (int e = first_[a]; e < first_[a + 1]; ++e)
            row[edges_[e].to] = std::min(row[edges_[e].to], edges_[e].length);
    }
    for (int k = 0; k < n; ++k) {
        const float* __restrict rowK = dist_.data() + size_t(k) * n;
        for (int i = 0; i < n; ++i) {
            float* __restrict rowI = dist_.data() + size_t(i) * n;
            const float dik = rowI[k];
            if (dik == inf || i == k) continue;
            relaxRow(rowI, rowK, dik, n);
        }
    }
    return true;
}

int NavCornerGraph::nextHop(int a, int b) const {
    if (a == b) return -1;
    const float target = distance(a, b);
    if (!std::isfinite(target)) return -1;
    int best = -1;
    float bestCost = std::numeric_limits<float>::infinity();
    for (int e = first_[a]; e < first_[a + 1]; ++e) {
        const float cost = edges_[e].length + distance(edges_[e].to, b);
        if (cost < bestCost) bestCost = cost, best = edges_[e].to;
    }
    return best;
}

}  // namespace engine
