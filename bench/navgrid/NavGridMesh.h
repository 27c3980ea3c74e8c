#pragma once
// A grid navigation mesh with exact shortest paths: the yardstick the navigation benches measure
// the game's NavMesh against.
#include <memory>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavShape.h"

namespace engine {

/// Walkable area for one agent size, single storey, and shortest paths over it.
///
/// Baking rasterises the shapes into cells on the xz plane. A cell's surface is the lowest
/// near-horizontal top with the agent's height clear above it; the cell is blocked when a solid
/// within the agent's radius reaches into the band from climb height to head height above that
/// surface, or when it lies within the radius of a ledge (a drop or a rise above the climb).
/// The free cells are cut into rectangles; paths are exact shortest paths over the free cells:
/// straight when the goal is in sight, otherwise through the corners of the free area, found by
/// A* over the graph of corners that see each other, built at bake time.
///
/// Queries never allocate once the caller's NavPath has grown to its size. They share scratch
/// buffers inside the mesh, so one thread at a time may query a mesh.
class NavGridMesh {
public:
    NavGridMesh();
    ~NavGridMesh();
    NavGridMesh(NavGridMesh&&) noexcept;
    NavGridMesh& operator=(NavGridMesh&&) noexcept;

    /// Replaces the mesh with a bake of `shapes`. On bad input (bad settings, a shape with a bad
    /// size, a raster too large) returns false, leaves the mesh empty and sets error().
    bool bake(std::span<const NavShape> shapes, const NavBakeSettings& settings);
    bool baked() const;
    const std::string& error() const { return error_; }
    const NavBakeSettings& settings() const { return settings_; }

    /// Nearest walkable point to `p`, on the surface. A point within the climb height above or
    /// below a walkable spot is taken straight onto it; any other point goes to the nearest
    /// walkable point in space (so a point under a table lands on the floor beside it, not on
    /// the table top). False when nothing is walkable.
    bool nearestPoint(const Vec3& p, Vec3& out) const;
    /// Whether the agent's centre may stand at p: p's xz position is walkable and p is within the
    /// climb height of the surface there.
    bool isWalkable(const Vec3& p) const;

    /// Shortest path from the walkable point nearest `from` to the one nearest `to`. When that
    /// goal cannot be reached from the start, the path goes to the nearest point that can and
    /// `path.complete` is false. Returns false (with an empty path) only when nothing is
    /// walkable.
    bool findPath(const Vec3& from, const Vec3& to, NavPath& path) const;

    /// Whether an agent at `from` can walk straight to `to` on the xz plane. `from` must be
    /// walkable, or the answer is false at once. `hit`, when given, receives the farthest point
    /// reached along the segment.
    bool raycast(const Vec3& from, const Vec3& to, Vec3* hit = nullptr) const;

    /// Area of all free cells, in square metres.
    float walkableArea() const;
    /// Area of the largest connected part of the walkable area.
    float largestComponentArea() const;
    int componentCount() const;
    int regionCount() const;
    int cornerCount() const;

private:
    struct State;
    std::unique_ptr<State> state_;
    NavBakeSettings settings_;
    std::string error_;
};

}  // namespace engine
