/*
 * Answers nearest-point, walkability, path and straight-line queries on a baked grid. A bake runs
 * grid, region map, corner graph and scratch sizing in that order, since each stage reads the
 * results of earlier ones, and publishes the State at the end. Queries turn world points into grid
 * units, where a dvec2's y is world z, work there and convert back using the surface height of a
 * cell. Paths try direct sight first and fall back to A* over the corners. That search writes
 * scratch held in State although findPath is const, so two findPath calls must not overlap on one
 * mesh.
 */
#include "bench/navgrid/NavGridMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

#include "bench/navgrid/NavCornerGraph.h"
#include "bench/navgrid/NavGrid.h"
#include "bench/navgrid/NavRegionMap.h"

namespace engine {

namespace {

// Distance in cells on the xz plane, heights ignored: a corner at (3, 4) is 5 from the origin.
template <class C>
float planarDistance(const C& k, const glm::dvec2& p) {
    const double dx = k.x - p.x, dz = k.z - p.y;
    return float(std::sqrt(dx * dx + dz * dz));
}

}  // namespace

// Lives on the heap and keeps its address when the mesh is moved. The region map relies on that,
// as it holds a pointer to `grid`.
struct NavGridMesh::State {
    NavGrid grid;
    NavRegionMap map;
    NavCornerGraph graph;
    // Query scratch, sized at bake time; a slot per corner is valid when its stamp is current.
    std::vector<int> fromCorners, toCorners, chain;
    std::vector<float> cost, toGoal;
    std::vector<int32_t> parent;
    std::vector<uint32_t> reached, seesGoal;
    uint32_t stamp = 0;
    struct Open {
        float estimate, cost;
        int corner;
        // Reversed because the std heap functions keep the largest element in front; this way the
        // smallest estimate comes out first.
        bool operator<(const Open& o) const { return estimate > o.estimate; }
    };
    std::vector<Open> open;

    // Slots are indexed by corner id, so this must follow the building of map and graph. The open
    // list can hold a corner several times, once per cheaper route found, hence the room for edges
    // as well as corners.
    void size(int corners, int edges) {
        for (auto* v : {&fromCorners, &toCorners, &chain})
            v->reserve(size_t(corners));
        cost.assign(size_t(corners), 0.0f);
        toGoal.assign(size_t(corners), 0.0f);
        parent.assign(size_t(corners), -1);
        reached.assign(size_t(corners), 0);
        seesGoal.assign(size_t(corners), 0);
        open.reserve(size_t(corners) + size_t(edges) + 1);
    }

    // Shortest way from `from` round corners to `to` through fromCorners first and toCorners
    // last; returns the last corner (follow `parent` back) or -1.
    int search(const glm::dvec2& from, const glm::dvec2& to) {
        // Raising the stamp invalidates all slots without touching them. When the 32-bit count
        // wraps to 0, old stamps could match again, so both arrays are wiped and counting restarts
        // at 1.
        if (++stamp == 0) {
            std::fill(reached.begin(), reached.end(), 0u);
            std::fill(seesGoal.begin(), seesGoal.end(), 0u);
            stamp = 1;
        }
        for (int b : toCorners) {
            seesGoal[b] = stamp;
            toGoal[b] = planarDistance(map.corner(b), to);
        }
        open.clear();
        // Records a cheaper way to corner `c`; here `from` is the previous corner, or -1 for the
        // start point. Equal costs are refused too, which spares the heap duplicates. Costlier
        // entries already queued stay there and are skipped when popped.
        const auto relax = [&](int c, float g, int from) {
            if (reached[c] == stamp && cost[c] <= g) return;
            reached[c] = stamp;
            cost[c] = g;
            parent[c] = from;
            open.push_back({g + planarDistance(map.corner(c), to), g, c});
            std::push_heap(open.begin(), open.end());
        };
        for (int a : fromCorners)
            relax(a, planarDistance(map.corner(a), from), -1);
        float best = std::numeric_limits<float>::infinity();
        int last = -1;
        // The straight distance cannot exceed the real remaining way, so once the front entry is
        // no shorter than `best`, nothing queued can improve on it. With best = 10, a front entry
        // of cost 4 with 6.5 left in a straight line ends the search.
        while (!open.empty() && open.front().estimate < best) {
            std::pop_heap(open.begin(), open.end());
            const Open o = open.back();
            open.pop_back();
            if (o.cost > cost[o.corner]) continue;  // reached more cheaply since
            // Reaching a corner that sees the goal does not end the search: one still queued may
            // give a shorter total.
            if (seesGoal[o.corner] == stamp && o.cost + toGoal[o.corner] < best)
                best = o.cost + toGoal[o.corner], last = o.corner;
            for (const NavCornerGraph::Edge& e : graph.edges(o.corner))
                relax(e.to, o.cost + e.length, o.corner);
        }
        return last;
    }

    // `p` is in grid units. The cell is kept with it because a point on a shared edge does not
    // tell by itself which cell's surface and region it belongs to.
    struct Snap {
        glm::dvec2 p;
        int cell = -1;
    };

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

// Defaulted here, where State is complete: unique_ptr needs the full type to destroy it.
NavGridMesh::NavGridMesh() = default;
NavGridMesh::~NavGridMesh() = default;
NavGridMesh::NavGridMesh(NavGridMesh&&) noexcept = default;
NavGridMesh& NavGridMesh::operator=(NavGridMesh&&) noexcept = default;

bool NavGridMesh::bake(std::span<const NavShape> shapes, const NavBakeSettings& settings) {
    // Dropped before building, so a failed bake leaves no old area behind. The settings are stored
    // even when the bake fails.
    state_.reset();
    error_.clear();
    settings_ = settings;
    auto state = std::make_unique<State>();
    if (!state->grid.build(shapes, settings, error_)) return false;
    state->map.build(state->grid);
    state->graph.build(state->map);
    state->size(state->map.cornerCount(), state->graph.edgeCount());
    state_ = std::move(state);
    return true;
}

bool NavGridMesh::baked() const {
    return state_ != nullptr;
}

bool NavGridMesh::nearestPoint(const glm::vec3& p, glm::vec3& out) const {
    State::Snap s;
    // On failure `out` keeps its old value.
    if (!state_ || !state_->snap(p, -1, s)) return false;
    out = state_->world(s.p, state_->grid.height(s.cell));
    return true;
}

bool NavGridMesh::isWalkable(const glm::vec3& p) const {
    if (!state_) return false;
    const NavGrid& grid = state_->grid;
    const glm::dvec2 g = grid.toGrid(p.x, p.z);
    // Infinity and NaN have no int value, so they are turned away before the casts.
    if (!(std::isfinite(g.x) && std::isfinite(g.y))) return false;
    const int x = int(std::floor(g.x)), z = int(std::floor(g.y));
    return grid.isFree(x, z) && grid.standsOn(grid.cellIndex(x, z), p.y);
}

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
    // The start's own cell lies in this component, so there is a point to find: the goal moves to
    // the closest spot the start can reach.
    if (!path.complete && !st.snap(to, component, g)) return false;

    const glm::vec3 start = st.world(s.p, st.grid.height(s.cell));
    const glm::vec3 goal = st.world(g.p, st.grid.height(g.cell));
    path.corners.push_back(start);

    NavRegionMap::Target target;
    target.point = g.p;
    target.count = st.map.regionsAt(g.p, target.regions);
    int startRegions[4];
    const int startCount = st.map.regionsAt(s.p, startRegions);
    const std::span<const int> fromRegions(startRegions, size_t(startCount));
    const std::span<const int> toRegions(target.regions, size_t(target.count));
    // When this returns true the path is just start and goal, and fromCorners may be half filled.
    // When false, the list is complete and seeds the search.
    if (!st.map.visibleCorners(s.p, fromRegions, -1, &target, st.fromCorners)) {
        // The goal is out of sight: A* over the corner graph from the corners the start sees to
        // those the goal sees, the straight distance to the goal as the estimate.
        st.map.visibleCorners(g.p, toRegions, -1, nullptr, st.toCorners);
        const int last = st.search(s.p, g.p);
        if (last < 0) {
            // Same component yet no corner route: only possible through a fault in the bake.
            path.corners.clear();
            path.complete = false;
            return false;
        }
        st.chain.clear();
        // `parent` leads from the goal's end back to the start, so the chain is gathered in
        // reverse and then read backwards.
        for (int c = last; c >= 0; c = st.parent[c])
            st.chain.push_back(c);
        for (size_t i = st.chain.size(); i-- > 0;)
            path.corners.push_back(st.cornerWorld(st.chain[i]));
    }
    path.corners.push_back(goal);
    // An end that sits on a corner would repeat a point.
    path.corners.erase(std::unique(path.corners.begin(), path.corners.end()), path.corners.end());
    // If start and goal coincide, unique leaves a single point. Adding the goal again keeps at
    // least two points in a found path, here with length 0.
    if (path.corners.size() == 1) path.corners.push_back(goal);
    for (size_t i = 1; i < path.corners.size(); ++i)
        path.length += glm::distance(path.corners[i - 1], path.corners[i]);
    return true;
}

bool NavGridMesh::raycast(const glm::vec3& from, const glm::vec3& to, glm::vec3* hit) const {
    // Set first so that the early return also leaves a defined hit: no progress, still at `from`.
    if (hit) *hit = from;
    if (!state_ || !isWalkable(from)) return false;
    const NavGrid& grid = state_->grid;
    const glm::dvec2 a = grid.toGrid(from.x, from.z), b = grid.toGrid(to.x, to.z);
    double reached = 0.0;
    const bool ok = state_->map.walk(a, b, reached);
    if (hit) {
        const glm::dvec2 p = a + (b - a) * reached;
        const int cell = grid.clampedCell(p);
        // A ray stopped by a wall ends on the edge between two cells, and the lookup may pick the
        // blocked one. The height of `from` stands in then.
        const float y = grid.isFree(cell) ? grid.height(cell) : from.y;
        *hit = state_->world(p, y);
    }
    return ok;
}

float NavGridMesh::walkableArea() const {
    if (!state_) return 0.0f;
    const double cs = state_->grid.cellSize();
    // For example, 400 free cells of size 0.25 give 400 * 0.0625 = 25.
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
