/*
 * Turns a set of shapes into a grid of cells with a standing height each, and works out which
 * cells an agent's centre may occupy. A build sizes the grid, runs a vertical line through the
 * shapes at the cell centres, picks one height per cell, blocks cells near obstacles and ledges,
 * groups the remaining free cells into connected components and records the nearest free cell for
 * every cell. The stages must run in that order, because each reads what earlier ones stored.
 * Point queries then work in grid units, where a cell is 1 wide, and leave the arrays unchanged.
 */
#include "bench/navgrid/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace engine {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Slack for height comparisons, so that rounding does not turn a step of exactly maxClimb, or
// headroom of exactly agentHeight, into a failure.
constexpr double kHeightEps = 1e-6;

}  // namespace

// A shape converted once to double precision, with its rotation as a matrix.
struct NavGrid::Solid {
    NavShape::Kind kind;
    glm::dvec3 c;
    glm::dmat3 axes;  // columns: the box's local axes in world space
    // Half extents along the columns of `axes`; read for boxes, while the other kinds use radius
    // and halfHeight.
    glm::dvec3 h;
    double radius;
    double halfHeight;
    glm::dvec3 lo, hi;
};

namespace {

using Solid = NavGrid::Solid;
using Span = NavGrid::Span;

Solid prepare(const NavShape& s) {
    Solid out{};
    out.kind = s.kind;
    out.c = glm::dvec3(s.center);
    // Normalising first keeps the matrix columns at unit length. The box tests compare projections
    // on these axes with the half extents, so a scaled axis would change the size of the box.
    out.axes = glm::dmat3(glm::mat3_cast(glm::normalize(glm::dquat(s.rotation))));
    out.h = glm::dvec3(s.halfExtents);
    out.radius = s.radius;
    out.halfHeight = s.halfHeight;
    glm::vec3 lo, hi;
    s.bounds(lo, hi);
    out.lo = glm::dvec3(lo);
    out.hi = glm::dvec3(hi);
    return out;
}

// Solid part of the vertical line through (x, z); `walkable` tells whether the top is a
// standing surface (its normal within the slope limit).
bool verticalSpan(const Solid& s, double x, double z, double minNormalY, double& lo, double& hi,
                  bool& walkable) {
    if (s.kind == NavShape::Kind::Box) {
        const double dx = x - s.c.x, dz = z - s.c.z;
        // Intersects the line with the box's three pairs of faces. On local axis k the line's
        // coordinate is a + t * d, where t is the height above the box centre, and it must stay
        // within h[k] of zero. An unrotated box with centre y 1 and half height 1 gives t from -1
        // to 1, hence a span from 0 to 2.
        double tMin = -kInf, tMax = kInf, exitSlope = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double a = s.axes[k].x * dx + s.axes[k].z * dz;
            const double d = s.axes[k].y;
            // The line runs parallel to this pair of faces: it either misses the box or is not
            // limited by them. Dividing by d would be meaningless here.
            if (std::abs(d) < 1e-12) {
                if (std::abs(a) > s.h[k]) return false;
                continue;
            }
            double t1 = (-s.h[k] - a) / d, t2 = (s.h[k] - a) / d;
            if (t1 > t2) std::swap(t1, t2);
            tMin = std::max(tMin, t1);
            // The axis with the smallest exit value owns the face through which the line leaves
            // the box, so its tilt decides whether an agent can stand there.
            if (t2 < tMax) {
                tMax = t2;
                exitSlope = std::abs(d);  // the top face's normal has this y component
            }
        }
        // The ranges do not overlap, so the line passes beside the box.
        if (tMin > tMax) return false;
        lo = s.c.y + tMin;
        hi = s.c.y + tMax;
        walkable = exitSlope >= minNormalY;
        return true;
    }
    // Spheres and capsules: `half` is how far the round surface rises above its centre at this
    // horizontal distance. With radius 1 and distance 0.6 it is 0.8, and 0.8 / 1 is also the y
    // component of the surface normal. Capsules are treated as upright, with no use of the
    // rotation.
    const double r2 = (x - s.c.x) * (x - s.c.x) + (z - s.c.z) * (z - s.c.z);
    if (r2 > s.radius * s.radius) return false;
    const double half = std::sqrt(s.radius * s.radius - r2);
    const double straight = s.kind == NavShape::Kind::Capsule ? s.halfHeight : 0.0;
    lo = s.c.y - straight - half;
    hi = s.c.y + straight + half;
    walkable = half / s.radius >= minNormalY;
    return true;
}

// What a shape covers on the xz plane within a height band: a convex polygon or a disc.
struct Footprint {
    bool empty = true;
    bool disc = false;
    glm::dvec2 centre{0.0};
    double radius = 0.0;
    int count = 0;
    // Hull vertices in counter-clockwise order, with world z held in the y component. One vertex
    // means a point and two a segment.
    glm::dvec2 v[16];
};

// Twice the signed area of triangle o, a, b: positive when b lies to the left of the line from o
// to a. For (0,0), (1,0), (0,1) it is 1.
double cross(const glm::dvec2& o, const glm::dvec2& a, const glm::dvec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Counter-clockwise hull by monotone chain; `pts` is reordered. Returns the vertex count.
int convexHull(glm::dvec2* pts, int n, glm::dvec2* hull, int capacity) {
    std::sort(pts, pts + n, [](const glm::dvec2& a, const glm::dvec2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    // Each of the two sweeps adds a point at most once, so up to 40 input points fit.
    glm::dvec2 tmp[80];
    int k = 0;
    for (int i = 0; i < n; ++i) {
        // Dropping every turn that is not clearly to the left also removes collinear points.
        while (k >= 2 && cross(tmp[k - 2], tmp[k - 1], pts[i]) <= 1e-12)
            --k;
        tmp[k++] = pts[i];
    }
    // The way back builds the other half of the hull; `lower` stops it from popping vertices of
    // the finished first half.
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(tmp[k - 2], tmp[k - 1], pts[i]) <= 1e-12)
            --k;
        tmp[k++] = pts[i];
    }
    // The second sweep ends on the starting point again, so the last entry is dropped. A single
    // input point has no second sweep, and the minimum of 1 keeps it.
    const int m = std::max(1, std::min(k - 1, capacity));
    std::copy(tmp, tmp + m, hull);
    return m;
}

// Cuts the shape to heights y0 to y1 and projects that slice onto the xz plane. For a box, the
// corners inside the band and the points where its edges cross the band's limits are gathered, and
// their hull is the slice's outline.
Footprint footprint(const Solid& s, double y0, double y1) {
    Footprint f;
    if (s.kind != NavShape::Kind::Box) {
        const double straight = s.kind == NavShape::Kind::Capsule ? s.halfHeight : 0.0;
        // Widest horizontal section within the band: where the band comes closest to the axis
        // segment's middle.
        const double y = std::clamp(s.c.y, y0, y1);
        // Vertical distance from the straight part of a capsule to the band. With halfHeight 0.5,
        // radius 0.3, centre y 1 and a band starting at 1.6, dy is 0.1 and the disc radius about
        // 0.283.
        const double dy = std::max(0.0, std::abs(y - s.c.y) - straight);
        if (dy >= s.radius) return f;
        f.empty = false;
        f.disc = true;
        f.centre = {s.c.x, s.c.z};
        f.radius = std::sqrt(s.radius * s.radius - dy * dy);
        return f;
    }
    glm::dvec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const glm::dvec3 sign((i & 1) ? 1.0 : -1.0, (i & 2) ? 1.0 : -1.0, (i & 4) ? 1.0 : -1.0);
        corners[i] = s.c + s.axes * (sign * s.h);
    }
    glm::dvec2 pts[40];
    int n = 0;
    for (const glm::dvec3& c : corners)
        if (c.y >= y0 && c.y <= y1) pts[n++] = {c.x, c.z};
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Corner numbers use one bit per axis, so setting one clear bit gives the other end of
            // an edge. Each of the 12 edges is visited once; two planes add at most 24 points to
            // the 8 corners, which fits the array.
            const int j = i | bit;
            if (j == i) continue;
            const glm::dvec3& a = corners[i];
            const glm::dvec3& b = corners[j];
            for (double plane : {y0, y1}) {
                // The strict test needs ends on opposite sides, so b.y - a.y cannot be zero. A
                // corner lying exactly on a plane was already taken by the inclusive test above.
                if ((a.y - plane) * (b.y - plane) < 0.0) {
                    const double t = (plane - a.y) / (b.y - a.y);
                    pts[n++] = {a.x + t * (b.x - a.x), a.z + t * (b.z - a.z)};
                }
            }
        }
    }
    if (n == 0) return f;
    f.empty = false;
    f.count = convexHull(pts, n, f.v, 16);
    return f;
}

double segmentDistance(const glm::dvec2& p, const glm::dvec2& a, const glm::dvec2& b) {
    const glm::dvec2 ab = b - a;
    const double len2 = glm::dot(ab, ab);
    // Hull vertices can coincide, giving a segment of no length; t = 0 then measures to the point
    // itself and avoids dividing by zero.
    const double t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    return glm::length(p - (a + t * ab));
}

// Zero inside the footprint, otherwise the distance to its outline.
double distance(const Footprint& f, const glm::dvec2& p) {
    if (f.disc) return std::max(0.0, glm::length(p - f.centre) - f.radius);
    if (f.count == 1) return glm::length(p - f.v[0]);
    // A point or segment has no inside. For a real polygon the vertices run counter-clockwise, so
    // lying to the right of any edge puts p outside, while a point on an edge counts as inside.
    bool inside = f.count >= 3;
    double best = kInf;
    for (int i = 0; i < f.count; ++i) {
        const glm::dvec2& a = f.v[i];
        const glm::dvec2& b = f.v[(i + 1) % f.count];
        if (cross(a, b, p) < 0) inside = false;
        best = std::min(best, segmentDistance(p, a, b));
    }
    return inside ? 0.0 : best;
}

// 1-D lower envelope of the parabolas (q - v)^2 + f(v); writes the minimising v for every q, or
// -1 for all when every f is infinite.
void envelope(const double* f, int n, int* arg, int* v, double* z) {
    // v[0..k] holds the parabolas on the envelope so far, from left to right, and parabola v[i] is
    // lowest between z[i] and z[i + 1]. That is why z needs n + 1 entries.
    int k = -1;
    const auto meet = [f](int q, int p) {
        // Position where parabolas q and p cross: with f zero at 0 and 4 they meet at (16 - 0) / 8
        // = 2.
        return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * (q - p));
    };
    for (int q = 0; q < n; ++q) {
        // Infinite entries never win, and using them in `meet` would subtract infinity from
        // infinity.
        if (f[q] == kInf) continue;
        if (k < 0) {
            k = 0;
            v[0] = q;
            z[0] = -kInf;
            z[1] = kInf;
            continue;
        }
        double s = meet(q, v[k]);
        // The new parabola is already lower where the last one's range begins, so the last one has
        // no range left and is removed.
        while (s <= z[k])
            s = meet(q, v[--k]);  // z[0] is -inf, so k stays >= 0
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kInf;
    }
    if (k < 0) {
        std::fill(arg, arg + n, -1);
        return;
    }
    int j = 0;
    for (int q = 0; q < n; ++q) {
        // Both q and the ranges increase, so j just moves forward and the whole pass is linear.
        // Exactly on a crossing the earlier parabola is kept.
        while (z[j + 1] < q)
            ++j;
        arg[q] = v[j];
    }
}

}  // namespace

void NavGrid::clear() {
    width_ = depth_ = 0;
    height_.clear();
    component_.clear();
    nearest_.clear();
    componentSize_.clear();
    freeBits_.clear();
    levels_.clear();
    componentCount_ = freeCount_ = 0;
}

bool NavGrid::build(std::span<const NavShape> shapes, const NavBakeSettings& s,
                    std::string& error) {
    // Clearing first means that bad settings or a failed layout leave an empty grid instead of the
    // previous one.
    clear();
    if (!s.check(error)) return false;
    std::vector<Solid> solids;
    if (!layOut(shapes, s, solids, error)) return false;
    // Heights come first because obstacles are judged relative to the floor of each cell. Ledge
    // erosion then adds to the same mask before the free cells are labelled.
    standingHeights(rasterise(solids, s), s);
    std::vector<uint8_t> blocked = blockObstacles(solids, s);
    erodeLedges(s, blocked);
    labelFree(blocked, s.maxClimb);
    computeNearest();
    return true;
}

bool NavGrid::layOut(std::span<const NavShape> shapes, const NavBakeSettings& s,
                     std::vector<Solid>& solids, std::string& error) {
    if (shapes.empty()) return error = "no shapes to bake", false;
    solids.reserve(shapes.size());
    glm::dvec3 lo(kInf), hi(-kInf);
    for (size_t i = 0; i < shapes.size(); ++i) {
        // Checked before conversion, which normalises the rotation and reads the bounds.
        if (!shapes[i].valid())
            return error = "shape " + std::to_string(i) + " has a bad size or transform", false;
        solids.push_back(prepare(shapes[i]));
        lo = glm::min(lo, solids.back().lo);
        hi = glm::max(hi, solids.back().hi);
    }

    const double cs = s.cellSize;
    // Align the grid to multiples of the cell size so that geometry on round coordinates falls
    // on cell boundaries; one empty cell of margin makes the outer rim a ledge.
    const double x0 = std::floor(lo.x / cs + 1e-6) - 1, x1 = std::ceil(hi.x / cs - 1e-6) + 1;
    // The 1e-6 stops rounding from adding a cell when a bound lies on a cell boundary. With 0.5 m
    // cells, bounds 0 to 10 give -1 and 21, so 22 cells including the margin.
    const double z0 = std::floor(lo.z / cs + 1e-6) - 1, z1 = std::ceil(hi.z / cs - 1e-6) + 1;
    // Compared as doubles before the sizes are cast to int, so a huge extent is refused before it
    // could overflow the cell count.
    if ((x1 - x0) * (z1 - z0) > double(s.maxCells))
        return error = "walkable area too large for the cell size (" +
                       std::to_string(int64_t(x1 - x0)) + " x " + std::to_string(int64_t(z1 - z0)) +
                       " cells)",
               false;
    width_ = int(x1 - x0);
    depth_ = int(z1 - z0);
    cellSize_ = cs;
    originX_ = x0 * cs;
    originZ_ = z0 * cs;
    return true;
}

// Finds the cells whose centres lie between a and b, cut to the grid. With origin 0 and cell size
// 1, the range 0.4 to 2.6 gives cells 0 to 2, centred on 0.5, 1.5 and 2.5. If no centre fits,
// first ends up above last and the callers' loops do nothing.
void NavGrid::cellRange(double a, double b, double origin, int n, int& first, int& last) const {
    first = std::max(0, int(std::ceil((a - origin) / cellSize_ - 0.5)));
    last = std::min(n - 1, int(std::floor((b - origin) / cellSize_ - 0.5)));
}

NavGrid::Spans NavGrid::rasterise(const std::vector<Solid>& solids,
                                  const NavBakeSettings& s) const {
    const int cells = width_ * depth_;
    const double minNormalY = std::cos(double(s.maxSlopeDegrees) * std::numbers::pi / 180.0);
    // Room in each cell's bucket for every solid whose bounds cover it, so the spans go straight
    // into their buckets.
    Spans out;
    out.first.assign(cells + 1, 0);
    const auto range = [&](const Solid& solid, int& i0, int& i1, int& k0, int& k1) {
        cellRange(solid.lo.x, solid.hi.x, originX_, width_, i0, i1);
        cellRange(solid.lo.z, solid.hi.z, originZ_, depth_, k0, k1);
    };
    for (const Solid& solid : solids) {
        int i0, i1, k0, k1;
        range(solid, i0, i1, k0, k1);
        // Counts go one slot late so that the running sum below turns them into bucket starts:
        // counts 2, 0, 1 become 0, 2, 2, 3. The filling pass must use the same ranges, or a bucket
        // would spill into the next.
        for (int k = k0; k <= k1; ++k)
            for (int i = i0; i <= i1; ++i)
                ++out.first[cellIndex(i, k) + 1];
    }
    for (int c = 0; c < cells; ++c)
        out.first[c + 1] += out.first[c];
    out.spans.resize(size_t(out.first[cells]));
    // Each end begins at its bucket's start and moves up as spans are written. A line can miss a
    // solid whose bounds cover the cell, so readers must stop at `end` and not at the next start.
    out.end.assign(out.first.begin(), out.first.end() - 1);
    for (const Solid& solid : solids) {
        int i0, i1, k0, k1;
        range(solid, i0, i1, k0, k1);
        for (int k = k0; k <= k1; ++k) {
            for (int i = i0; i <= i1; ++i) {
                double a, b;
                bool walkable;
                if (verticalSpan(solid, centreX(i), centreZ(k), minNormalY, a, b, walkable))
                    out.spans[out.end[cellIndex(i, k)]++] = {float(a), float(b), walkable};
            }
        }
    }
    return out;
}

// Keeps one height per cell: the lowest walkable top with enough headroom, or NaN when there is
// none. With agentHeight 1.8, a floor at 0 under a slab from 1.5 to 2 is rejected and the slab's
// top at 2 is tried next.
void NavGrid::standingHeights(Spans spans, const NavBakeSettings& s) {
    const int cells = width_ * depth_;
    height_.assign(cells, std::numeric_limits<float>::quiet_NaN());
    for (int c = 0; c < cells; ++c) {
        Span* b = spans.spans.data() + spans.first[c];
        Span* e = spans.spans.data() + spans.end[c];
        if (b == e) continue;
        std::sort(b, e, [](const Span& x, const Span& y) { return x.lo < y.lo; });
        // Merge touching spans into solid blocks; a block's top belongs to its highest span.
        float blockHi = b->hi;
        bool blockWalk = b->walkable;
        for (Span* p = b + 1;; ++p) {
            // The loop runs once more at p == e to judge the final block, which has nothing above
            // it; `last` is tested before p is read.
            const bool last = p == e;
            if (!last && p->lo <= blockHi + kHeightEps) {
                if (p->hi > blockHi + kHeightEps)
                    blockHi = p->hi, blockWalk = p->walkable;
                else if (p->hi >= blockHi - kHeightEps)
                    blockWalk = blockWalk || p->walkable;
                continue;
            }
            if (blockWalk && (last || p->lo - blockHi >= s.agentHeight - kHeightEps)) {
                height_[c] = blockHi;
                break;
            }
            if (last) break;
            // No standing room on that block, so the next one starts here.
            blockHi = p->hi;
            blockWalk = p->walkable;
        }
    }
}

// Blocks a cell when some solid, within the heights the agent's body would occupy there, comes
// closer to the cell centre than the agent radius.
std::vector<uint8_t> NavGrid::blockObstacles(const std::vector<Solid>& solids,
                                             const NavBakeSettings& s) const {
    std::vector<uint8_t> blocked(size_t(width_) * depth_, 0);
    const double radius = s.agentRadius;
    for (const Solid& solid : solids) {
        int i0, i1, k0, k1;
        const double pad = radius + cellSize_;
        cellRange(solid.lo.x - pad, solid.hi.x + pad, originX_, width_, i0, i1);
        cellRange(solid.lo.z - pad, solid.hi.z + pad, originZ_, depth_, k0, k1);
        // NaN differs from every height, which forces the first footprint to be computed. Later
        // cells at the same height reuse it, so flat floors need one slice per solid.
        double cachedHeight = std::numeric_limits<double>::quiet_NaN();
        Footprint fp;
        for (int k = k0; k <= k1; ++k) {
            for (int i = i0; i <= i1; ++i) {
                const int c = cellIndex(i, k);
                const double h = height_[c];
                if (std::isnan(h) || blocked[c]) continue;
                // Anything up to maxClimb above the floor can be stepped over. With climb 0.3 and
                // height 1.8 on a floor at 0, the band is 0.3 to 1.8 and a box with its top at 0.2
                // does not block.
                const double band0 = h + s.maxClimb, band1 = h + s.agentHeight;
                if (solid.hi.y <= band0 + kHeightEps || solid.lo.y >= band1 - kHeightEps) continue;
                if (h != cachedHeight) {
                    fp = footprint(solid, band0, band1);
                    cachedHeight = h;
                }
                if (fp.empty) continue;
                const double d = distance(fp, {centreX(i), centreZ(k)});
                // The first test matters when the radius is 0: a centre inside the solid has
                // distance 0, which is not less than the radius.
                if (d <= 0.0 || d < radius) blocked[c] = 1;
            }
        }
    }
    return blocked;
}

// Blocks cells whose centres are too close to a drop or to the end of the floor. It looks at the
// edge between each pair of neighbouring cells and clears a strip on the sides that `ledge` names.
void NavGrid::erodeLedges(const NavBakeSettings& s, std::vector<uint8_t>& blocked) const {
    // Measured in cells. A cell beside an edge has its centre 0.5 away, so the minimum just above
    // 0.5 blocks that cell even for a tiny radius.
    const double reach = std::max(s.agentRadius / cellSize_, 0.5 + 1e-9);
    const int stencil = int(std::ceil(reach)) + 1;
    constexpr int kErodeFirst = 1, kErodeSecond = 2;
    const auto ledge = [&](int a, int b) {
        const float ha = height_[a], hb = height_[b];
        if (std::isnan(ha) || std::isnan(hb))
            return std::isnan(ha) ? (std::isnan(hb) ? 0 : kErodeSecond) : kErodeFirst;
        const float step = std::abs(ha - hb);
        if (step <= s.maxClimb + kHeightEps) return 0;
        // A drop too high to climb affects the upper side, and one of at least agentHeight affects
        // both. With climb 0.3 and agent height 1.8, heights 1 and 0 erode the upper side, while
        // 2.5 and 0 erode both.
        const int upper = ha > hb ? kErodeFirst : kErodeSecond;
        return step >= s.agentHeight ? kErodeFirst | kErodeSecond : upper;
    };
    // Cell offsets within reach of an edge along z at x = 0 between z = 0 and 1 (a < 0 on the
    // first cell's side); the same offsets with the axes swapped serve edges along x.
    struct Offset {
        int a, b;
    };
    std::vector<Offset> reachable;
    for (int b = -stencil; b <= stencil; ++b) {
        for (int a = -stencil; a <= stencil; ++a) {
            // Distance from the cell centre to the edge segment, split by axis. With reach 3.2 and
            // b = 0, a = 2 is 2.5 away and kept, while a = 3 is 3.5 away and left out.
            const double da = a + 0.5, db = std::max(0.0, std::abs(b) - 0.5);
            if (da * da + db * db < reach * reach) reachable.push_back({a, b});
        }
    }
    const auto erode = [&](int x, int z) {
        // Strips near the rim reach past the grid, hence the bounds test.
        if (inside(x, z)) blocked[cellIndex(x, z)] = 1;
    };
    const auto sides = [](int mask, const Offset& o) {
        return (mask & (o.a < 0 ? kErodeFirst : kErodeSecond)) != 0;
    };
    for (int k = 0; k < depth_; ++k) {
        for (int i = 0; i < width_; ++i) {
            const int c = cellIndex(i, k);
            // Edge between (i, k) and (i + 1, k) is the line x = i + 1; cell (i + 1 + a, k + b).
            if (const int mask = i + 1 < width_ ? ledge(c, c + 1) : 0)
                for (const Offset& o : reachable)
                    if (sides(mask, o)) erode(i + 1 + o.a, k + o.b);
            if (const int mask = k + 1 < depth_ ? ledge(c, c + width_) : 0)
                for (const Offset& o : reachable)
                    if (sides(mask, o)) erode(i + o.b, k + 1 + o.a);
        }
    }
}

void NavGrid::labelFree(const std::vector<uint8_t>& blocked, float maxClimb) {
    const int cells = width_ * depth_;
    component_.assign(cells, -1);
    for (int c = 0; c < cells; ++c)
        if (!std::isnan(height_[c]) && !blocked[c]) component_[c] = -2;  // free, unlabelled
    computeComponents(maxClimb);
    // One bit per cell, rounded up to whole 64-bit words: cell 70 is bit 6 of word 1.
    freeBits_.assign((size_t(cells) + 63) / 64, 0);
    for (int c = 0; c < cells; ++c) {
        if (component_[c] < 0) continue;
        freeBits_[size_t(c) >> 6] |= uint64_t(1) << (c & 63);
        // Skipping repeats of the last height keeps the list short on flat floors; sorting and
        // `unique` below remove the rest, as the search in nearestFreePoint needs sorted levels.
        if (levels_.empty() || levels_.back() != height_[c]) levels_.push_back(height_[c]);
    }
    std::sort(levels_.begin(), levels_.end());
    levels_.erase(std::unique(levels_.begin(), levels_.end()), levels_.end());
    climbTolerance_ = maxClimb + 1e-3;
}

// Flood fill over the four side neighbours, with an explicit stack instead of recursion. Component
// ids count up from 0 and index componentSize_.
void NavGrid::computeComponents(float maxClimb) {
    std::vector<int32_t> queue;
    queue.reserve(1024);
    componentCount_ = 0;
    freeCount_ = 0;
    for (int seed = 0; seed < width_ * depth_; ++seed) {
        if (component_[seed] != -2) continue;
        const int id = componentCount_++;
        int size = 0;
        queue.clear();
        queue.push_back(seed);
        // Labelled when pushed, not when popped, so that a cell cannot be pushed twice.
        component_[seed] = id;
        while (!queue.empty()) {
            const int c = queue.back();
            queue.pop_back();
            ++size;
            const int x = c % width_, z = c / width_;
            // The column tests matter because c - 1 or c + 1 would otherwise slip into the row
            // before or after.
            const int next[4] = {x > 0 ? c - 1 : -1, x + 1 < width_ ? c + 1 : -1,
                                 z > 0 ? c - width_ : -1, z + 1 < depth_ ? c + width_ : -1};
            for (int n : next) {
                if (n < 0 || component_[n] != -2) continue;
                // Neighbours further apart in height than a climb stay in separate components
                // unless another route joins them.
                if (std::abs(height_[n] - height_[c]) > maxClimb + kHeightEps) continue;
                component_[n] = id;
                queue.push_back(n);
            }
        }
        componentSize_.push_back(size);
        freeCount_ += size;
    }
    // Cells left unlabelled would be free cells separated by a step; not free after all.
    for (int32_t& c : component_)
        if (c == -2) c = -1;
}

void NavGrid::computeNearest() {
    const int cells = width_ * depth_;
    nearest_.assign(cells, -1);
    if (freeCount_ == 0) return;
    // Exact Euclidean distance transform on cell centres (separable): nearest free cell per
    // column, then the lower envelope along each row.
    std::vector<int32_t> columnNearest(cells, -1);
    for (int x = 0; x < width_; ++x) {
        int last = -1;
        for (int z = 0; z < depth_; ++z) {
            if (component_[cellIndex(x, z)] >= 0) last = z;
            columnNearest[cellIndex(x, z)] = last;
        }
        last = -1;
        for (int z = depth_ - 1; z >= 0; --z) {
            if (component_[cellIndex(x, z)] >= 0) last = z;
            int& best = columnNearest[cellIndex(x, z)];
            // The second sweep adds free cells further along the column. On a tie the earlier one
            // stays: with free cells at z 2 and 6, z 4 keeps 2.
            if (last >= 0 && (best < 0 || last - z < z - best)) best = last;
        }
    }
    const int n = width_;
    std::vector<double> f(n), zs(n + 1);
    std::vector<int> arg(n), v(n);
    for (int z = 0; z < depth_; ++z) {
        for (int x = 0; x < n; ++x) {
            const int cz = columnNearest[cellIndex(x, z)];
            // Squared distance within the column, the form the envelope expects. A column without
            // free cells is infinite and so never chosen.
            f[x] = cz < 0 ? kInf : double(cz - z) * (cz - z);
        }
        envelope(f.data(), n, arg.data(), v.data(), zs.data());
        for (int x = 0; x < n; ++x)
            if (arg[x] >= 0)
                nearest_[cellIndex(x, z)] = cellIndex(arg[x], columnNearest[cellIndex(arg[x], z)]);
    }
}

int NavGrid::clampedCell(const glm::dvec2& p) const {
    // The inner clamp comes before the cast to int, since converting a double outside int's range
    // is undefined. A point at -5 becomes -1 and then column 0.
    const int x = std::clamp(int(std::floor(std::clamp(p.x, -1.0, double(width_)))), 0, width_ - 1);
    const int z = std::clamp(int(std::floor(std::clamp(p.y, -1.0, double(depth_)))), 0, depth_ - 1);
    return cellIndex(x, z);
}

namespace {

glm::dvec2 closestInCell(const glm::dvec2& p, int x, int z) {
    return {std::clamp(p.x, double(x), double(x + 1)), std::clamp(p.y, double(z), double(z + 1))};
}

double distance2(const glm::dvec2& a, const glm::dvec2& b) {
    const glm::dvec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

// Finds the point on free cells closest to p at height y, counting vertical distance too; a
// negative comp accepts every component. Returns false for input that is not finite or when no
// free cell qualifies.
bool NavGrid::nearestFreePoint(const glm::dvec2& p, double y, int comp, glm::dvec2& out,
                               int& cell) const {
    if (freeCount_ == 0 || !(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(y)))
        return false;
    const int start = clampedCell(p);
    const int sx = start % width_, sz = start / width_;
    const bool onGrid = p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < depth_;
    // A point already standing on a suitable free cell is returned unmoved.
    if (onGrid && isFree(start) && (comp < 0 || component_[start] == comp) && standsOn(start, y)) {
        out = p;
        cell = start;
        return true;
    }
    // Distances in grid units; heights are scaled to match.
    const double inv = 1.0 / cellSize_;
    double best = kInf;
    const auto consider = [&](int x, int z) {
        if (!isFree(x, z)) return;
        const int c = cellIndex(x, z);
        if (comp >= 0 && component_[c] != comp) return;
        const glm::dvec2 q = closestInCell(p, x, z);
        // With 0.1 m cells, a height difference of 0.5 m counts as 5 units.
        const double dy = (y - height_[c]) * inv;
        const double d = distance2(p, q) + dy * dy;
        if (d < best) best = d, out = q, cell = c;
    };
    // A first guess from the planar nearest free cell, then every cell that could beat it.
    const int guess = nearest_[start];
    // The guess ignores height and component, so it may not be the answer. Its neighbourhood
    // usually gives a small `best`, which ends the ring search early.
    if (guess >= 0) {
        const int gx = guess % width_, gz = guess / width_;
        for (int z = gz - 1; z <= gz + 1; ++z)
            for (int x = gx - 1; x <= gx + 1; ++x)
                consider(x, z);
    }
    // Any cell is at least as far as the nearest surface level vertically, and the clamped
    // start's square is the projection of p onto the grid.
    const auto level = std::lower_bound(levels_.begin(), levels_.end(), float(y));
    double dyMin = kInf;
    if (level != levels_.end()) dyMin = std::min(dyMin, (*level - y) * inv);
    if (level != levels_.begin()) dyMin = std::min(dyMin, (y - *(level - 1)) * inv);
    const double outside = distance2(p, closestInCell(p, sx, sz));
    const int maxRing = std::max(width_, depth_);
    for (int ring = 0; ring <= maxRing; ++ring) {
        // The projected point can lie anywhere in the start cell, so ring 3 is at least 2 cells
        // away. This lower bound grows with the ring, and once it reaches `best` no later ring can
        // win.
        const double planar = std::max(0, ring - 1);
        if (outside + planar * planar + dyMin * dyMin >= best) break;
        for (int z = sz - ring; z <= sz + ring; ++z) {
            const bool edgeRow = z == sz - ring || z == sz + ring;
            // Top and bottom rows are walked in full; rows between them visit just their two end
            // cells, so no cell of an inner ring is repeated.
            for (int x = sx - ring; x <= sx + ring; x += edgeRow ? 1 : 2 * ring) {
                consider(x, z);
                if (ring == 0) break;
            }
        }
    }
    return best < kInf;
}

}  // namespace engine
