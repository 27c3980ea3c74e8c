#pragma once
// The visibility graph of the corners of a NavRegionMap.
#include <cstdint>
#include <span>
#include <vector>

#include "bench/navgrid/NavRegionMap.h"

namespace engine {

/// An edge where two corners see each other and a taut path could bend round both, with its
/// length in grid units. Its size grows with the corners each corner sees, not with the square of
/// all corners. Read-only once built.
class NavCornerGraph {
public:
    struct Edge {
        int32_t to;
        float length;
    };

    void build(const NavRegionMap& map);
    void clear();

    int count() const { return count_; }
    std::span<const Edge> edges(int a) const {
        return {edges_.data() + first_[a], size_t(first_[a + 1] - first_[a])};
    }
    int edgeCount() const { return int(edges_.size()); }

private:
    int count_ = 0;
    std::vector<int32_t> first_;
    std::vector<Edge> edges_;
};

}  // namespace engine
