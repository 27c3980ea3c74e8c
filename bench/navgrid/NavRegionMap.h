#pragma once
// The free cells of a NavGrid cut into rectangles, with the portals between them and the
// corners that paths bend round.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "bench/navgrid/NavGrid.h"

namespace engine {

/// Rectangles of free cells (convex, so every point of one sees every other), the shared edge
/// segments between them, and the corners of the free area where a shortest path can bend: grid
/// vertices with exactly one of their four cells not free. Positions in grid units. Queries
/// share scratch buffers: one thread at a time.
class NavRegionMap {
public:
    struct Region {
        int32_t x0, z0, x1, z1;  ///< cells [x0, x1) x [z0, z1)
        int32_t portals[5];      ///< portals of sides x0, x1, z0, z1 are [portals[s], portals[s+1])
        int32_t cornerBegin, cornerEnd;
        int32_t component;
    };
    struct Portal {
        int32_t ax, az, bx, bz;  ///< end points
        int32_t neighbour;
    };
    struct Corner {
        int32_t x, z;
        int8_t qx, qz;  ///< direction from the vertex to its cell that is not free
        int32_t component;
        float height;
    };
    struct RegionCorner {
        int32_t x, z, id;
    };
    /// Points whose distances to the two foci sum to more than `length` are of no interest.
    struct Ellipse {
        glm::dvec2 a, b;
        double length;
    };
    /// A point whose visibility an expansion watches for.
    struct Target {
        glm::dvec2 point;
        int regions[4];
        int count = 0;
    };

    /// Builds from a grid, which must outlive this map.
    void build(const NavGrid& grid);
    void clear();

    int regionCount() const { return int(regions_.size()); }
    int cornerCount() const { return int(corners_.size()); }
    const Corner& corner(int i) const { return corners_[i]; }
    std::span<const int32_t> cornerRegions(int i) const {
        return {cornerRegions_.data() + 3 * i, size_t(cornerRegionCount_[i])};
    }
    int regionOfCell(int cell) const { return regionOfCell_[cell]; }
    const Region& region(int i) const { return regions_[i]; }
    /// Corners on a region's boundary; all are seen from anywhere in the region.
    std::span<const RegionCorner> cornersOf(int region) const {
        const Region& r = regions_[region];
        return {regionCorners_.data() + r.cornerBegin, size_t(r.cornerEnd - r.cornerBegin)};
    }

    /// Regions of the free cells whose closed square contains `p`; returns how many (0..4).
    int regionsAt(const glm::dvec2& p, int out[4]) const;

    /// Corners seen from `apex` (which lies in the start regions) that a shortest path from it
    /// could bend round, into `out`. Returns true, possibly before `out` is complete, as soon as
    /// the target is seen. With `within`, regions and corners outside the ellipse are skipped
    /// (the target must lie inside it).
    bool visibleCorners(const glm::dvec2& apex, std::span<const int> startRegions, int skipCorner,
                        const Target* target, std::vector<int>& out,
                        const Ellipse* within = nullptr) const;

    /// Follows the segment over free cells. Returns true when it gets to `to`; otherwise false
    /// with `reached` the fraction of the segment that is walkable.
    bool walk(const glm::dvec2& from, const glm::dvec2& to, double& reached) const;

private:
    struct Cone {
        glm::dvec2 right, left;  ///< bounding directions from the apex, counter-clockwise
        int region;
    };

    void buildRegions();
    void buildPortals();
    void buildCorners();
    void pushExits(int region, const glm::dvec2& apex, const Cone* cone) const;
    void push(const Cone& cone) const {
        if (stackSize_ == stack_.size()) stack_.resize(stack_.size() * 2 + 64);
        stack_[stackSize_++] = cone;
    }

    const NavGrid* grid_ = nullptr;
    std::vector<Region> regions_;
    std::vector<Portal> portals_;
    std::vector<int32_t> regionOfCell_;
    std::vector<Corner> corners_;
    std::vector<int32_t> cornerRegions_;  // three slots per corner
    std::vector<int8_t> cornerRegionCount_;
    std::vector<RegionCorner> regionCorners_;  // corners on each region's boundary

    mutable std::vector<uint32_t> stamp_;
    mutable uint32_t stampValue_ = 0;
    mutable std::vector<Cone> stack_;
    mutable size_t stackSize_ = 0;
};

}  // namespace engine
