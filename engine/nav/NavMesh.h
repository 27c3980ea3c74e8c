#pragma once
// The navigation mesh the game walks on: polygons baked from a level's static colliders by
// Recast, paths searched by Detour.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavShape.h"

namespace engine {

/// Walkable area for one agent size and shortest paths over it.
///
/// Baking voxelises the shapes' surfaces into cells of the bake's size, keeps the near-horizontal
/// tops with the agent's height clear above them, pulls them back by the agent's radius from
/// walls and drops, and cuts what is left into convex polygons (one tile for a small level,
/// square tiles for a large one, which bounds the bake's memory). A path is the straight-line
/// path through the corridor of polygons found by an A* search over them.
///
/// Queries never allocate once the caller's NavPath has grown to its size. They share scratch
/// buffers inside the mesh, so one thread at a time may query a mesh.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;

    /// Replaces the mesh with a bake of `shapes`. On bad input (bad settings, a shape with a bad
    /// size, a raster too large) returns false, leaves the mesh empty and sets error().
    bool bake(std::span<const NavShape> shapes, const NavBakeSettings& settings);
    bool baked() const;

    /// The baked mesh as bytes that fromBytes() takes back (empty when nothing is baked): the
    /// bake's tiles as Detour made them and what queries need besides, so a mesh read back
    /// answers every query exactly as the bake did.
    std::vector<uint8_t> toBytes() const;
    /// Replaces the mesh with one that toBytes() wrote for `settings`. Every count, index and
    /// size is checked first: on damaged bytes returns false, leaves the mesh empty and sets
    /// error() to what is wrong (never reads out of bounds).
    bool fromBytes(std::span<const uint8_t> bytes, const NavBakeSettings& settings);
    const std::string& error() const { return error_; }
    const NavBakeSettings& settings() const { return settings_; }

    /// Nearest walkable point to `p`, on the surface. A point within the climb height above or
    /// below a walkable spot is taken straight onto it; any other point goes to the nearest
    /// walkable point in space. False when nothing is walkable.
    bool nearestPoint(const Vec3& p, Vec3& out) const;
    /// Whether the agent's centre may stand at p: p's xz position is walkable and p is within the
    /// climb height of the surface there.
    bool isWalkable(const Vec3& p) const;

    /// Path from the walkable point nearest `from` to the one nearest `to`. When that goal cannot
    /// be reached from the start, the path goes to the nearest point that can and
    /// `path.complete` is false. Returns false (with an empty path) only when nothing is walkable.
    bool findPath(const Vec3& from, const Vec3& to, NavPath& path) const;

    /// Whether an agent at `from` can walk straight to `to` on the xz plane. `from` must be
    /// walkable, or the answer is false at once. `hit`, when given, receives the farthest point
    /// reached along the segment.
    bool raycast(const Vec3& from, const Vec3& to, Vec3* hit = nullptr) const;

    /// Area of all polygons, in square metres.
    float walkableArea() const;
    int polygonCount() const;
    int tileCount() const;

private:
    struct State;
    std::unique_ptr<State> state_;
    NavBakeSettings settings_;
    std::string error_;
};

}  // namespace engine
