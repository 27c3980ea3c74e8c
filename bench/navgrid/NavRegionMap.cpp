/*
 * Cuts the free cells of a grid into disjoint rectangles, links them by portals along their shared
 * edges and collects the corners that shortest paths can bend round. Because a rectangle is
 * convex, sight inside one is free, and the queries need work only where a line passes from one to
 * the next. visibleCorners spreads cones of sight through the portals, while walk follows a single
 * line. All coordinates are in grid units, with a dvec2's y standing for z. visibleCorners uses a
 * stamp array and a cone stack shared by all calls on the map, so its calls must not overlap,
 * const or not.
 */
#include "bench/navgrid/NavRegionMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Positive when `b` is turned from `a` in the sense that leads from +x to +z: cross((1, 0), (0,
// 1)) = 1. The cones call that direction left.
double cross(const glm::dvec2& a, const glm::dvec2& b) {
    return a.x * b.y - a.y * b.x;
}

// Inside the closed cone, with a tolerance relative to the vectors' sizes.
inline bool inCone(const glm::dvec2& right, const glm::dvec2& left, const glm::dvec2& d) {
    const double scale = (std::abs(d.x) + std::abs(d.y)) * 1e-9;
    // Two half-plane tests are enough because a cone is narrower than half a turn. The slack keeps
    // directions that run exactly along an edge, such as the one to a corner bounding the cone.
    return cross(right, d) >= -scale * (std::abs(right.x) + std::abs(right.y)) &&
           cross(d, left) >= -scale * (std::abs(left.x) + std::abs(left.y));
}

inline double distance(const glm::dvec2& p, const NavRegionMap::RegionCorner& c) {
    const double dx = c.x - p.x, dz = c.z - p.y;
    return std::sqrt(dx * dx + dz * dz);
}

inline double distance(const glm::dvec2& p, const NavRegionMap::Region& r) {
    // At most one outer term is positive, and 0 wins within the rectangle's extent: for x from 2
    // to 5, a point at 7 gives max(-5, 0, 2) = 2.
    const double dx = std::max({r.x0 - p.x, 0.0, p.x - r.x1});
    const double dz = std::max({r.z0 - p.y, 0.0, p.y - r.z1});
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void NavRegionMap::clear() {
    grid_ = nullptr;
    regions_.clear();
    portals_.clear();
    regionOfCell_.clear();
    corners_.clear();
    cornerRegions_.clear();
    cornerRegionCount_.clear();
    regionCorners_.clear();
    stamp_.clear();
    stack_.clear();
    stackSize_ = 0;
}

// Keeps a pointer to the grid, which must therefore outlive the map and stay in place. Regions
// come first because portals and corners both look up regionOfCell_; the stamps need the final
// number of corners.
void NavRegionMap::build(const NavGrid& grid) {
    clear();
    grid_ = &grid;
    buildRegions();
    buildPortals();
    buildCorners();
    stamp_.assign(corners_.size(), 0);
    stampValue_ = 0;
    stack_.resize(256);
}

void NavRegionMap::buildRegions() {
    const NavGrid& g = *grid_;
    const int w = g.width(), d = g.depth();
    regionOfCell_.assign(size_t(w) * d, -1);
    const auto open = [&](int x, int z) {
        return g.isFree(x, z) && regionOfCell_[g.cellIndex(x, z)] < 0;
    };
    // Greedy: from the first open cell in scan order, take the larger of the rectangle that runs
    // along x first and the one that runs along z first.
    const auto grow = [&](int x, int z, bool xFirst, int& x1, int& z1) {
        // x1 and z1 are exclusive ends. The first run fixes the width, then whole rows are added
        // while every cell across that width is open; one closed cell ends the growth. The other
        // branch does the same with the axes swapped.
        if (xFirst) {
            x1 = x + 1;
            while (x1 < w && open(x1, z))
                ++x1;
            z1 = z + 1;
            for (bool ok = true; z1 < d && ok;) {
                for (int i = x; i < x1 && ok; ++i)
                    ok = open(i, z1);
                if (ok) ++z1;
            }
        } else {
            z1 = z + 1;
            while (z1 < d && open(x, z1))
                ++z1;
            x1 = x + 1;
            for (bool ok = true; x1 < w && ok;) {
                for (int k = z; k < z1 && ok; ++k)
                    ok = open(x1, k);
                if (ok) ++x1;
            }
        }
    };
    for (int z = 0; z < d; ++z) {
        for (int x = 0; x < w; ++x) {
            if (!open(x, z)) continue;
            int ax1, az1, bx1, bz1;
            grow(x, z, true, ax1, az1);
            grow(x, z, false, bx1, bz1);
            // If the first row has 5 open cells and the three rows below it have 2, x first gives
            // 5 * 1 = 5 cells and z first gives 2 * 4 = 8, so the second is taken. Ties go to x
            // first.
            const bool useA = (ax1 - x) * (az1 - z) >= (bx1 - x) * (bz1 - z);
            Region r{};
            r.x0 = x;
            r.z0 = z;
            r.x1 = useA ? ax1 : bx1;
            r.z1 = useA ? az1 : bz1;
            r.component = g.component(g.cellIndex(x, z));
            const int id = int(regions_.size());
            regions_.push_back(r);
            // Claiming the cells makes open() refuse them from here on, which keeps the regions
            // disjoint.
            for (int k = r.z0; k < r.z1; ++k)
                for (int i = r.x0; i < r.x1; ++i)
                    regionOfCell_[g.cellIndex(i, k)] = id;
        }
    }
}

void NavRegionMap::buildPortals() {
    const NavGrid& g = *grid_;
    const auto regionAt = [&](int x, int z) {
        return g.inside(x, z) ? regionOfCell_[g.cellIndex(x, z)] : -1;
    };
    for (int id = 0; id < regionCount(); ++id) {
        Region& r = regions_[id];
        // Sides: x = x0 (cells at x0 - 1), x = x1 (cells at x1), z = z0, z = z1.
        for (int side = 0; side < 4; ++side) {
            r.portals[side] = int(portals_.size());
            const bool alongZ = side < 2;
            // Coordinate of the line of cells just outside this side. The portal itself lies on
            // the side, at `line` below.
            const int fixed = side == 0 ? r.x0 - 1 : side == 1 ? r.x1 : side == 2 ? r.z0 - 1 : r.z1;
            const int begin = alongZ ? r.z0 : r.x0, end = alongZ ? r.z1 : r.x1;
            int runStart = begin, runRegion = -1;
            // Cuts the side into runs with the same neighbour. The extra step at t == end yields
            // -1 and so closes the last run. With neighbours 4, 4, none, 7, 7, 7 for t = 0 to 5,
            // the portals are 0 to 2 into region 4 and 3 to 6 into region 7.
            for (int t = begin; t <= end; ++t) {
                const int n = t < end ? (alongZ ? regionAt(fixed, t) : regionAt(t, fixed)) : -1;
                if (n == runRegion) continue;
                if (runRegion >= 0) {
                    const int line = side == 0 ? r.x0 : side == 1 ? r.x1 : side == 2 ? r.z0 : r.z1;
                    if (alongZ)
                        portals_.push_back({line, runStart, line, t, runRegion});
                    else
                        portals_.push_back({runStart, line, t, line, runRegion});
                }
                runRegion = n;
                runStart = t;
            }
        }
        // End marker, so that side s owns portals[s] up to portals[s + 1], the last side included.
        r.portals[4] = int(portals_.size());
    }
}

void NavRegionMap::buildCorners() {
    const NavGrid& g = *grid_;
    const int w = g.width(), d = g.depth();
    std::vector<int32_t> perRegion(regions_.size() + 1, 0);
    // Vertices on the grid's border are left out without loss: at least two of their four cells
    // lie outside and count as blocked, so they cannot be corners.
    for (int z = 1; z < d; ++z) {
        for (int x = 1; x < w; ++x) {
            // Cells around vertex (x, z): (x-1, z-1), (x, z-1), (x-1, z), (x, z).
            const bool f[4] = {g.isFree(x - 1, z - 1), g.isFree(x, z - 1), g.isFree(x - 1, z),
                               g.isFree(x, z)};
            const int blockedCount = 4 - (f[0] + f[1] + f[2] + f[3]);
            if (blockedCount != 1) continue;
            const int b = !f[0] ? 0 : !f[1] ? 1 : !f[2] ? 2 : 3;
            Corner c{};
            c.x = x;
            c.z = z;
            // In a cell index bit 0 is the x side and bit 1 the z side, so (qx, qz) points from
            // the corner into its blocked cell. For b = 1 that is (1, -1), and the opposite cell
            // is 3 - 1 = 2, at (x - 1, z).
            c.qx = (b & 1) ? 1 : -1;
            c.qz = (b & 2) ? 1 : -1;
            // The cell diagonally opposite the blocked one stands for the corner's height.
            const int opposite = 3 - b;
            const int oc = g.cellIndex(x - 1 + (opposite & 1), z - 1 + (opposite >> 1));
            c.component = g.component(oc);
            c.height = g.height(oc);
            int regs[3], n = 0;
            for (int q = 0; q < 4; ++q) {
                if (q == b) continue;
                const int r = regionOfCell_[g.cellIndex(x - 1 + (q & 1), z - 1 + (q >> 1))];
                // Two of the three free cells may share a region. All three cannot, since a
                // rectangle holding them would hold the blocked cell as well.
                if (std::find(regs, regs + n, r) == regs + n) regs[n++] = r;
            }
            corners_.push_back(c);
            // Three slots per corner, padded with -1, keep the array addressable by corner id.
            for (int i = 0; i < 3; ++i)
                cornerRegions_.push_back(i < n ? regs[i] : -1);
            cornerRegionCount_.push_back(int8_t(n));
            for (int i = 0; i < n; ++i)
                ++perRegion[regs[i] + 1];
        }
    }
    // Turns counts, stored one place late, into start offsets. Regions with 2, 0 and 3 corners
    // give 0, 2, 0, 3 and then 0, 2, 2, 5, so the third owns entries 2 to 4.
    for (size_t r = 0; r < regions_.size(); ++r)
        perRegion[r + 1] += perRegion[r];
    regionCorners_.resize(perRegion.back());
    // A moving copy of the starts; perRegion itself must stay intact for the ranges set below.
    std::vector<int32_t> fill(perRegion.begin(), perRegion.end() - 1);
    for (int c = 0; c < cornerCount(); ++c)
        for (int32_t r : cornerRegions(c))
            regionCorners_[fill[r]++] = {corners_[c].x, corners_[c].z, c};
    for (size_t r = 0; r < regions_.size(); ++r) {
        regions_[r].cornerBegin = perRegion[r];
        regions_[r].cornerEnd = perRegion[r + 1];
    }
}

int NavRegionMap::regionsAt(const glm::dvec2& p, int out[4]) const {
    const NavGrid& g = *grid_;
    constexpr double tol = 1e-9;
    // A point within the tolerance of a cell edge counts for both sides, so up to four cells are
    // looked at. (3, 2.5) checks cells (2, 2) and (3, 2). The result is 0 when none of them is
    // free.
    const int xa = int(std::floor(p.x - tol)), xb = int(std::floor(p.x + tol));
    const int za = int(std::floor(p.y - tol)), zb = int(std::floor(p.y + tol));
    int n = 0;
    for (int z = za; z <= zb; ++z) {
        for (int x = xa; x <= xb; ++x) {
            if (!g.isFree(x, z)) continue;
            const int r = regionOfCell_[g.cellIndex(x, z)];
            if (std::find(out, out + n, r) == out + n) out[n++] = r;
        }
    }
    return n;
}

// Pushes one cone for each portal through which the apex can see out of region `id`, narrowed to
// `cone`, or whole when the apex is in the region itself. Since sight never turns back through the
// side it came in by, the spread ends without marking regions as visited.
void NavRegionMap::pushExits(int id, const glm::dvec2& apex, const Cone* cone) const {
    const Region& r = regions_[id];
    constexpr double eps = 1e-9;
    // Only sides the apex is strictly inside of lead away from it.
    const bool exits[4] = {apex.x > r.x0 + eps, apex.x<r.x1 - eps, apex.y> r.z0 + eps,
                           apex.y < r.z1 - eps};
    for (int side = 0; side < 4; ++side) {
        if (!exits[side]) continue;
        for (int p = r.portals[side]; p < r.portals[side + 1]; ++p) {
            const Portal& portal = portals_[p];
            glm::dvec2 a(portal.ax - apex.x, portal.az - apex.y);
            glm::dvec2 b(portal.bx - apex.x, portal.bz - apex.y);
            const double cr = cross(a, b);
            // Seen edge-on, the portal spans no angle, and its direction would be decided by
            // rounding.
            if (std::abs(cr) < eps) continue;
            // Portal ends are stored by ascending coordinate, so which one is on the right depends
            // on the side. After the swap `a` is right and `b` left.
            if (cr < 0) std::swap(a, b);
            if (!cone) {
                push({a, b, portal.neighbour});
                continue;
            }
            // Intersects cone and portal: the right edge moves to whichever candidate is further
            // left, the left edge to whichever is further right. If they meet or cross, nothing is
            // seen through this portal.
            const glm::dvec2 right = cross(cone->right, a) > 0 ? a : cone->right;
            const glm::dvec2 left = cross(b, cone->left) > 0 ? b : cone->left;
            if (cross(right, left) > eps) push({right, left, portal.neighbour});
        }
    }
}

// Returns true as soon as the target is seen, and `out` is then incomplete. Otherwise it returns
// false with the useful corners in sight, each listed once. `startRegions` must hold all regions
// touching the apex, because portals the apex lies on are not followed.
bool NavRegionMap::visibleCorners(const glm::dvec2& apex, std::span<const int> startRegions,
                                  int skipCorner, const Target* target, std::vector<int>& out,
                                  const Ellipse* within) const {
    out.clear();
    if (++stampValue_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0u);
        stampValue_ = 1;
    }
    stackSize_ = 0;
    // Corners a path from the apex cannot bend round are of no interest, seen or not: the apex
    // must lie in one of the two quadrants flanking the corner's blocked cell, not in front of
    // it. Settling that first spares most of the cone tests.
    const auto useful = [&](const RegionCorner& rc) {
        if (stamp_[rc.id] == stampValue_) return false;
        const Corner& k = corners_[rc.id];
        // Both offsets are measured towards the blocked cell. For a corner at (5, 5) with (qx, qz)
        // = (1, 1), an apex at (2, 8) gives -3 * 3 = -9 and is kept, while (2, 2) gives 9 and is
        // dropped. Zero, along a wall, is kept.
        const double dx = (apex.x - k.x) * k.qx, dz = (apex.y - k.z) * k.qz;
        // With `within` set, a corner also drops out when going from focus a to focus b by way of
        // it is longer than the allowed length. Rejected corners are stamped too, so later cones
        // pass over them at once.
        if (dx * dz > 1e-12 || rc.id == skipCorner ||
            (within && distance(within->a, rc) + distance(within->b, rc) > within->length)) {
            stamp_[rc.id] = stampValue_;
            return false;
        }
        return true;
    };
    const auto seen = [&](const RegionCorner& rc) {
        stamp_[rc.id] = stampValue_;
        out.push_back(rc.id);
    };
    const auto isTarget = [&](int region) {
        return target && std::find(target->regions, target->regions + target->count, region) !=
                             target->regions + target->count;
    };
    for (int id : startRegions) {
        // Apex and target share a convex rectangle, so the line between them stays inside it.
        if (isTarget(id)) return true;
        const Region& r = regions_[id];
        for (int i = r.cornerBegin; i < r.cornerEnd; ++i) {
            const RegionCorner& rc = regionCorners_[i];
            if (useful(rc)) seen(rc);
        }
        pushExits(id, apex, nullptr);
    }
    while (stackSize_ > 0) {
        // Taken by value: pushExits reads this cone while pushing new ones, which may reuse the
        // slot just freed.
        const Cone cone = stack_[--stackSize_];
        if (isTarget(cone.region) && inCone(cone.right, cone.left, target->point - apex))
            return true;
        const Region& r = regions_[cone.region];
        // Distances to the foci only grow along a ray from the apex once outside the ellipse,
        // so nothing seen through a region outside it can be inside.
        if (within && distance(within->a, r) + distance(within->b, r) > within->length) continue;
        for (int i = r.cornerBegin; i < r.cornerEnd; ++i) {
            const RegionCorner& rc = regionCorners_[i];
            // A corner outside this cone is left unstamped, because another cone may still reach
            // the region by a different portal.
            if (useful(rc) &&
                inCone(cone.right, cone.left, glm::dvec2(rc.x - apex.x, rc.z - apex.y)))
                seen(rc);
        }
        pushExits(cone.region, apex, &cone);
    }
    return false;
}

// Follows the segment from rectangle to rectangle and returns true when it gets to `to`. `reached`
// is the fraction of the segment covered, 0 when the start is not on free ground.
bool NavRegionMap::walk(const glm::dvec2& from, const glm::dvec2& to, double& reached) const {
    const NavGrid& g = *grid_;
    reached = 0.0;
    const glm::dvec2 d = to - from;
    const double len = std::sqrt(d.x * d.x + d.y * d.y);
    constexpr double nudge = 1e-6;
    const glm::dvec2 dir = len > 0 ? d / len : glm::dvec2(0.0);
    const auto regionAt = [&](const glm::dvec2& p) {
        const int x = int(std::floor(p.x)), z = int(std::floor(p.y));
        return g.isFree(x, z) ? regionOfCell_[g.cellIndex(x, z)] : -1;
    };
    // A point on an edge belongs to two cells. The tiny step forward picks the one the line is
    // about to enter; with zero length there is no direction and the point's own cell is used.
    int region = regionAt(from + dir * nudge);
    if (region < 0) return false;
    // A straight line enters a convex rectangle at most once, so the number of regions bounds the
    // steps and the loop ends even if rounding upsets the order.
    for (int step = 0; step <= regionCount(); ++step) {
        const Region& r = regions_[region];
        if (to.x >= r.x0 && to.x <= r.x1 && to.y >= r.z0 && to.y <= r.z1) {
            reached = 1.0;
            return true;
        }
        constexpr double inf = std::numeric_limits<double>::infinity();
        // Fractions of the whole segment, counted from `from`, at which the line leaves through an
        // x side or a z side. From (1, 1) to (9, 5) in a rectangle from (0, 0) to (4, 6), tx = 3 /
        // 8 and tz = 5 / 4, so it leaves at 0.375, at (4, 2.5).
        const double tx = d.x > 0 ? (r.x1 - from.x) / d.x : d.x < 0 ? (r.x0 - from.x) / d.x : inf;
        const double tz = d.y > 0 ? (r.z1 - from.y) / d.y : d.y < 0 ? (r.z0 - from.y) / d.y : inf;
        const double t = std::min(tx, tz);
        reached = std::clamp(t, 0.0, 1.0);
        const int next = regionAt(from + d * t + dir * nudge);
        // Blocked ground ahead ends the walk at the edge just computed. Landing in the same region
        // again would mean no progress, so that ends it too.
        if (next < 0 || next == region) return false;
        region = next;
    }
    return false;
}

}  // namespace engine
