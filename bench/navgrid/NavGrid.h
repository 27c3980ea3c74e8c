#pragma once
// The walkable area rasterised into square cells on the xz plane.
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavShape.h"

namespace engine {

/// One standing height per cell (single storey: the lowest surface with headroom), a free flag
/// for cells where the agent's centre may be, 4-connected components of free cells and, for
/// every cell, the nearest free cell. Positions in grid units: one unit per cell, (0, 0) at the
/// grid's corner, x along world x and y along world z. Built once; read-only afterwards.
class NavGrid {
public:
    /// Rasterises the shapes. On bad input returns false with a message and leaves the grid
    /// empty.
    bool build(std::span<const NavShape> shapes, const NavBakeSettings& settings,
               std::string& error);
    void clear();

    int width() const { return width_; }
    int depth() const { return depth_; }
    double cellSize() const { return cellSize_; }
    int cellIndex(int x, int z) const { return z * width_ + x; }
    bool inside(int x, int z) const { return x >= 0 && z >= 0 && x < width_ && z < depth_; }
    bool isFree(int x, int z) const { return inside(x, z) && isFree(cellIndex(x, z)); }
    bool isFree(int cell) const { return (freeBits_[size_t(cell) >> 6] >> (cell & 63)) & 1u; }
    /// Standing height of a cell; NaN where there is no surface.
    float height(int cell) const { return height_[cell]; }
    /// Component of a free cell, -1 for cells that are not free.
    int component(int cell) const { return component_[cell]; }
    int componentCount() const { return componentCount_; }
    int freeCount() const { return freeCount_; }
    int componentSize(int c) const { return componentSize_[c]; }

    glm::dvec2 toGrid(double x, double z) const {
        return {(x - originX_) / cellSize_, (z - originZ_) / cellSize_};
    }
    double worldX(double gx) const { return originX_ + gx * cellSize_; }
    double worldZ(double gz) const { return originZ_ + gz * cellSize_; }
    /// Cell containing a grid point, clamped into the grid.
    int clampedCell(const glm::dvec2& p) const;

    /// Nearest point of the free area (closed cells, each at its standing height) to the point
    /// at grid position `p` and height `y`, in `component` or in any when it is -1. A point
    /// within the climb of a free cell's surface is on that cell. False when there is no such
    /// point.
    bool nearestFreePoint(const glm::dvec2& p, double y, int component, glm::dvec2& out,
                          int& cell) const;
    /// Whether a height is within the climb of a free cell's surface.
    bool standsOn(int cell, double y) const {
        return std::abs(y - double(height_[cell])) <= climbTolerance_;
    }

    /// Intermediates of a bake, defined where the grid is built.
    struct Solid;
    struct Span {
        float lo, hi;
        bool walkable;
    };

private:
    /// Solid spans of every cell's centre column, bucketed by cell: cell c owns
    /// spans[first[c], end[c]).
    struct Spans {
        std::vector<int32_t> first, end;
        std::vector<Span> spans;
    };

    // The bake's phases, in order.
    /// Checks and converts the shapes, then sizes and places the grid round them.
    bool layOut(std::span<const NavShape> shapes, const NavBakeSettings& s,
                std::vector<Solid>& solids, std::string& error);
    Spans rasterise(const std::vector<Solid>& solids, const NavBakeSettings& s) const;
    /// Standing height: the lowest walkable top with the agent's height clear above it.
    void standingHeights(Spans spans, const NavBakeSettings& s);
    /// Blocked: an obstacle within the agent's radius occupies the band between climb and head
    /// height above the cell's surface.
    std::vector<uint8_t> blockObstacles(const std::vector<Solid>& solids,
                                        const NavBakeSettings& s) const;
    /// Ledges keep the agent's centre a radius from the edge it could fall off: the side of an
    /// edge that has a surface when the other has none, the upper side of a step higher than the
    /// climb. The lower side of a step is kept clear by the solid under the upper surface, which
    /// reaches into its band (blockObstacles) and is measured exactly there, unless the upper
    /// surface floats above head height and hides a drop. The cells touching an eroding edge
    /// always go.
    void erodeLedges(const NavBakeSettings& s, std::vector<uint8_t>& blocked) const;
    /// Free cells, their components and the surface levels they stand on.
    void labelFree(const std::vector<uint8_t>& blocked, float maxClimb);
    void computeComponents(float maxClimb);
    /// The nearest free cell of every cell.
    void computeNearest();

    double centreX(int i) const { return originX_ + (i + 0.5) * cellSize_; }
    double centreZ(int k) const { return originZ_ + (k + 0.5) * cellSize_; }
    /// Cells whose centres lie in [a, b] along one axis.
    void cellRange(double a, double b, double origin, int n, int& first, int& last) const;

    int width_ = 0;
    int depth_ = 0;
    double cellSize_ = 1.0;
    double originX_ = 0.0;
    double originZ_ = 0.0;
    std::vector<float> height_;
    std::vector<int32_t> component_;
    std::vector<int32_t> nearest_;
    std::vector<int32_t> componentSize_;
    std::vector<uint64_t> freeBits_;
    std::vector<float> levels_;  // distinct surface heights of free cells, ascending
    double climbTolerance_ = 0.0;
    int componentCount_ = 0;
    int freeCount_ = 0;
};

}  // namespace engine
