#pragma once
// Shortest distances between all corners of a NavRegionMap.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/NavRegionMap.h"

namespace engine {

/// The visibility graph of the corners (an edge where two corners see each other and a taut
/// path could bend round both), and the table of shortest distances between every pair, in grid
/// units. Infinite between corners of different components. Read-only once built.
class NavCornerGraph {
public:
    /// Returns false with a message when there are more corners than `maxCorners`.
    bool build(const NavRegionMap& map, int maxCorners, std::string& error);
    void clear();

    int count() const { return count_; }
    /// Shortest distances from corner `a` to every corner.
    const float* row(int a) const { return dist_.data() + size_t(a) * count_; }
    float distance(int a, int b) const { return dist_[size_t(a) * count_ + b]; }
    /// The corner after `a` on a shortest path from `a` to `b`; -1 when a == b or unreachable.
    int nextHop(int a, int b) const;
    int edgeCount() const { return int(edges_.size()); }

private:
    struct Edge {
        int32_t to;
        float length;
    };
    int count_ = 0;
    std::vector<int32_t> first_;
    std::vector<Edge> edges_;
    std::vector<float> dist_;
};

}  // namespace engine
