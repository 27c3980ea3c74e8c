/*
 * Answers path, ray and nearest-point queries on a raster of free cells. A bake builds the grid
 * from the shapes, the region map from the grid and the corner graph from the map, in that order,
 * and publishes the result in state_ only when all have succeeded; queries take a null state_ as
 * "not baked". A path goes straight when the goal is in sight, and otherwise joins a corner seen
 * from the start to one seen from the goal through the graph's distance table. findPath() is const
 * but writes to scratch lists in the shared state, so two calls on one mesh must not overlap.
 */
#include "engine/nav/NavGridMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/nav/NavCornerGraph.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavRegionMap.h"

namespace engine {

namespace {

// Distance in grid units on the xz plane. A dvec2 holds z in its `y`, here and throughout the grid
// code.
template <class C>
float planarDistance(const C& k, const glm::dvec2& p) {
    const double dx = k.x - p.x, dz = k.z - p.y;
    return float(std::sqrt(dx * dx + dz * dz));
}

}  // namespace

struct NavGridMesh::State {
    NavGrid grid;
    NavRegionMap map;
    NavCornerGraph graph;
    // Query scratch, sized at bake time.
    std::vector<int> fromCorners, toCorners;
    std::vector<float> toDistances;

    struct Snap {
        glm::dvec2 p;
        int cell = -1;
    };

    // Pass -1 to accept any component, or a component's number to stay within it.
    bool snap(const glm::vec3& w, int component, Snap& s) const {
        return grid.nearestFreePoint(grid.toGrid(w.x, w.z), w.y, component, s.p, s.cell);
    }
    glm::vec3 world(const glm::dvec2& p, float y) const {
        return {float(grid.worldX(p.x)), y, float(grid.worldZ(p.y))};
    }
    glm::vec3 cornerWorld(int c) const {
        const NavRegionMap::Corner& k = map.corner(c);
        return world(glm::dvec2(k.x, k.z), k.height);
    }
};

// Defaulted here, where State is complete: the owning pointer needs the full type to destroy it.
NavGridMesh::NavGridMesh() = default;
NavGridMesh::~NavGridMesh() = default;
NavGridMesh::NavGridMesh(NavGridMesh&&) noexcept = default;
NavGridMesh& NavGridMesh::operator=(NavGridMesh&&) noexcept = default;

bool NavGridMesh::bake(std::span<const NavShape> shapes, const NavBakeSettings& settings) {
    // The old mesh goes first, so a failed bake leaves the object unbaked with error_ set, not
    // holding an earlier result.
    state_.reset();
    error_.clear();
    settings_ = settings;
    auto state = std::make_unique<State>();
    if (!state->grid.build(shapes, settings, error_)) return false;
    state->map.build(state->grid);
    if (!state->graph.build(state->map, settings.maxCorners, error_)) return false;
    const size_t corners = size_t(state->map.cornerCount());
    state->fromCorners.reserve(corners);
    state->toCorners.reserve(corners);
    state->toDistances.reserve(corners);
    state_ = std::move(state);
    return true;
}

bool NavGridMesh::baked() const {
    return state_ != nullptr;
}

bool NavGridMesh::nearestPoint(const glm::vec3& p, glm::vec3& out) const {
    State::Snap s;
    if (!state_ || !state_->snap(p, -1, s)) return false;
    out = state_->world(s.p, state_->grid.height(s.cell));
    return true;
}

bool NavGridMesh::isWalkable(const glm::vec3& p) const {
    if (!state_) return false;
    const NavGrid& grid = state_->grid;
    const glm::dvec2 g = grid.toGrid(p.x, p.z);
    // Must precede the casts below, since converting NaN or infinity to int is undefined.
    if (!(std::isfinite(g.x) && std::isfinite(g.y))) return false;
    // floor, not a bare cast: -0.5 has to become cell -1, while truncation would give cell 0.
    const int x = int(std::floor(g.x)), z = int(std::floor(g.y));
    return grid.isFree(x, z) && grid.standsOn(grid.cellIndex(x, z), p.y);
}

// Returns true for a partial path as well; `complete` tells the two apart. On false the path is
// empty with length 0.
bool NavGridMesh::findPath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const {
    path.corners.clear();
    path.length = 0.0f;
    path.complete = false;
    if (!state_) return false;
    State& st = *state_;
    State::Snap s, g;
    if (!st.snap(from, -1, s) || !st.snap(to, -1, g)) return false;
    const int component = st.map.region(st.map.regionOfCell(s.cell)).component;
    path.complete = st.map.region(st.map.regionOfCell(g.cell)).component == component;
    // The goal lies on another component, so it is snapped again, this time to the start's own.
    // The path then ends at that point and stays marked incomplete.
    if (!path.complete && !st.snap(to, component, g)) return false;

    const glm::vec3 start = st.world(s.p, st.grid.height(s.cell));
    const glm::vec3 goal = st.world(g.p, st.grid.height(g.cell));
    path.corners.push_back(start);

    NavRegionMap::Target target;
    target.point = g.p;
    target.count = st.map.regionsAt(g.p, target.regions);
    int startRegions[4];
    // A point on a border belongs to several regions at once, hence a list with room for four.
    const int startCount = st.map.regionsAt(s.p, startRegions);
    const std::span<const int> fromRegions(startRegions, size_t(startCount));
    const std::span<const int> toRegions(target.regions, size_t(target.count));

    // Shortest known route through a first corner `a` and a last corner on the goal's regions,
    // which see the goal.
    const auto routeVia = [&](int a, double head) {
        // Stays infinite when the goal's regions have no corners or none can be reached from `a`.
        // With a head of 3, a table entry of 10 and 2 left to the goal, the route counts 15.
        double best = std::numeric_limits<double>::infinity();
        const float* row = st.graph.row(a);
        for (int rg : toRegions)
            for (const NavRegionMap::RegionCorner& b : st.map.cornersOf(rg))
                best = std::min(best, head + row[b.id] + planarDistance(b, g.p));
        return best;
    };
    // Slack for the float distance table.
    const auto slack = [](double length) { return length * (1 + 1e-5) + 1e-3; };
    // A first bound from the corners of the start's regions, which see the start; the
    // expansions skip what lies outside the ellipse it defines.
    double bound = std::numeric_limits<double>::infinity();
    for (int rs : fromRegions)
        for (const NavRegionMap::RegionCorner& a : st.map.cornersOf(rs))
            bound = std::min(bound, routeVia(a.id, planarDistance(a, s.p)));
    // A route through a corner outside this ellipse is longer than one already known. A bound of
    // 100 is widened to about 100.002, so that rounding in the float table cannot exclude the best
    // corner.
    NavRegionMap::Ellipse ellipse{s.p, g.p, slack(bound)};
    // With no finite bound there is nothing to prune by, and null leaves the expansion unlimited.
    const auto within = [&] { return std::isfinite(ellipse.length) ? &ellipse : nullptr; };

    // True means the start sees the goal, and the path is just its two ends.
    if (!st.map.visibleCorners(s.p, fromRegions, -1, &target, st.fromCorners, within())) {
        // The corners seen from the start tighten the bound for the goal's expansion.
        for (int a : st.fromCorners)
            bound = std::min(bound, routeVia(a, planarDistance(st.map.corner(a), s.p)));
        ellipse.length = std::min(ellipse.length, slack(bound));
        st.map.visibleCorners(g.p, toRegions, -1, nullptr, st.toCorners, within());
        st.toDistances.clear();
        for (int b : st.toCorners)
            st.toDistances.push_back(planarDistance(st.map.corner(b), g.p));
        // Best pair of a first and a last corner through the distance table.
        float best = std::numeric_limits<float>::infinity();
        int first = -1, last = -1;
        const size_t toCount = st.toCorners.size();
        for (int a : st.fromCorners) {
            const float head = planarDistance(st.map.corner(a), s.p);
            // The remaining terms are never negative, so a head this long cannot win.
            if (head >= best) continue;
            const float* row = st.graph.row(a);
            for (size_t j = 0; j < toCount; ++j) {
                // Unreachable pairs total infinity and never beat `best`. One corner may serve as
                // both first and last, as its distance to itself is 0.
                const float total = head + row[st.toCorners[j]] + st.toDistances[j];
                if (total < best) best = total, first = a, last = st.toCorners[j];
            }
        }
        if (first < 0) {
            // Same component yet no corner route: only possible through a fault in the bake.
            path.corners.clear();
            path.complete = false;
            return false;
        }
        // nextHop() gives -1 once `c` is `last`, which ends the walk after that corner has been
        // added.
        for (int c = first; c >= 0; c = st.graph.nextHop(c, last))
            path.corners.push_back(st.cornerWorld(c));
    }
    path.corners.push_back(goal);
    // An end that sits on a corner would repeat a point.
    path.corners.erase(std::unique(path.corners.begin(), path.corners.end()), path.corners.end());
    // Callers get at least two points: a start that already stands on the goal yields that point
    // twice and length 0.
    if (path.corners.size() == 1) path.corners.push_back(goal);
    // Measured in world space with height differences, unlike the planar grid distances that
    // ranked the routes.
    for (size_t i = 1; i < path.corners.size(); ++i)
        path.length += glm::distance(path.corners[i - 1], path.corners[i]);
    return true;
}

bool NavGridMesh::raycast(const glm::vec3& from, const glm::vec3& to, glm::vec3* hit) const {
    if (hit) *hit = from;
    // A ray that cannot start reports `from` as its hit.
    if (!state_ || !isWalkable(from)) return false;
    const NavGrid& grid = state_->grid;
    const glm::dvec2 a = grid.toGrid(from.x, from.z), b = grid.toGrid(to.x, to.z);
    double reached = 0.0;
    const bool ok = state_->map.walk(a, b, reached);
    if (hit) {
        // `reached` is the fraction of the way covered: from x = 2 to x = 10 with 0.25, the ray
        // stops at x = 4.
        const glm::dvec2 p = a + (b - a) * reached;
        const int cell = grid.clampedCell(p);
        // The stopping point can lie on the edge of a blocked cell and be assigned to it. Such a
        // cell has no standing height to use, so the ray keeps its starting height.
        const float y = grid.isFree(cell) ? grid.height(cell) : from.y;
        *hit = state_->world(p, y);
    }
    return ok;
}

float NavGridMesh::walkableArea() const {
    if (!state_) return 0.0f;
    const double cs = state_->grid.cellSize();
    // At a cell size of 0.1, 250 free cells make 2.5 square metres.
    return float(state_->grid.freeCount() * cs * cs);
}

float NavGridMesh::largestComponentArea() const {
    if (!state_) return 0.0f;
    int best = 0;
    for (int c = 0; c < state_->grid.componentCount(); ++c)
        best = std::max(best, state_->grid.componentSize(c));
    const double cs = state_->grid.cellSize();
    return float(best * cs * cs);
}

int NavGridMesh::componentCount() const {
    return state_ ? state_->grid.componentCount() : 0;
}
int NavGridMesh::regionCount() const {
    return state_ ? state_->map.regionCount() : 0;
}
int NavGridMesh::cornerCount() const {
    return state_ ? state_->map.cornerCount() : 0;
}

}  // namespace engine
