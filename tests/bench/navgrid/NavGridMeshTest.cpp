#include "bench/navgrid/NavGridMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <queue>
#include <random>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

// Counts heap allocations of the whole test program, so a test can check that a stretch of
// code allocates nothing.
namespace {
std::atomic<long> allocations{0};
}
// Out of line, so the compiler does not pair the malloc and free across the replacement.
__attribute__((noinline)) void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

constexpr float kCell = 0.1f;
// Cell-centre sampling lets the free area's edge sit up to half a cell diagonal from the exact
// inflated outline.
const float kHalfDiagonal = kCell * std::sqrt(2.0f) / 2;

NavShape block(float x0, float y0, float z0, float x1, float y1, float z1) {
    const glm::vec3 lo{x0, y0, z0}, hi{x1, y1, z1};
    return NavShape::box((lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

// A 10 x 10 m floor whose top is at `top`.
NavShape floor10(float top = 0.0f) {
    return block(0, top - 0.2f, 0, 10, top, 10);
}

NavBakeSettings agent(float radius) {
    NavBakeSettings s;
    s.agentRadius = radius;
    s.agentHeight = 1.8f;
    s.maxClimb = 0.3f;
    s.cellSize = kCell;
    return s;
}

NavGridMesh bake(const std::vector<NavShape>& shapes, const NavBakeSettings& settings) {
    NavGridMesh mesh;
    EXPECT_TRUE(mesh.bake(shapes, settings)) << mesh.error();
    return mesh;
}

float planar(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

float planarLength(const NavPath& path) {
    float sum = 0;
    for (size_t i = 1; i < path.corners.size(); ++i)
        sum += planar(path.corners[i - 1], path.corners[i]);
    return sum;
}

// Distance on the xz plane from a point to an axis-aligned rectangle.
float rectDistance(const glm::vec3& p, float x0, float z0, float x1, float z1) {
    const float dx = std::max({x0 - p.x, 0.0f, p.x - x1});
    const float dz = std::max({z0 - p.z, 0.0f, p.z - z1});
    return std::sqrt(dx * dx + dz * dz);
}

// Smallest distance from any point along the path to the rectangle.
float pathClearance(const NavPath& path, float x0, float z0, float x1, float z1) {
    float best = 1e9f;
    for (size_t i = 1; i < path.corners.size(); ++i)
        for (int k = 0; k <= 200; ++k) {
            const glm::vec3 p = glm::mix(path.corners[i - 1], path.corners[i], k / 200.0f);
            best = std::min(best, rectDistance(p, x0, z0, x1, z1));
        }
    return best;
}

void expectPoint(const glm::vec3& got, const glm::vec3& want, float eps) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

TEST(NavGridMesh, PathAroundBoxIsTheGeometricShortestPath) {
    // With the radius equal to the cell size the inflated box is exactly the box grown by the
    // radius with square corners, so the shortest path is known in closed form: round the two
    // corners of the nearer long side.
    const float r = 0.1f;
    const NavGridMesh mesh = bake({floor10(), block(4, 0, 2, 6, 1, 8)}, agent(r));
    const glm::vec2 low0{4 - r, 2 - r}, low1{6 + r, 2 - r}, high0{4 - r, 8 + r},
        high1{6 + r, 8 + r};
    struct Case {
        glm::vec2 from, to;
    };
    const Case cases[] = {{{2, 4.5f}, {8, 5}}, {{1, 3}, {9, 4}}, {{2.5f, 7}, {8.5f, 6.5f}}};
    for (const Case& c : cases) {
        const float below =
            glm::distance(c.from, low0) + glm::distance(low0, low1) + glm::distance(low1, c.to);
        const float above =
            glm::distance(c.from, high0) + glm::distance(high0, high1) + glm::distance(high1, c.to);
        NavPath path;
        ASSERT_TRUE(mesh.findPath({c.from.x, 0, c.from.y}, {c.to.x, 0, c.to.y}, path));
        EXPECT_TRUE(path.complete);
        EXPECT_NEAR(path.length, std::min(below, above), 1e-3f);
        ASSERT_EQ(path.corners.size(), 4u);
        const glm::vec2 first = below < above ? low0 : high0;
        EXPECT_NEAR(path.corners[1].x, first.x, 1e-3f);
        EXPECT_NEAR(path.corners[1].z, first.y, 1e-3f);
        EXPECT_GE(pathClearance(path, 4, 2, 6, 8), r - 1e-3f);
    }
}

// Length of the upper convex hull of the points, from the leftmost to the rightmost: the
// shortest path over a convex obstacle between two points beside it.
float upperHullLength(std::vector<glm::vec2> pts) {
    std::sort(pts.begin(), pts.end(), [](auto a, auto b) { return a.x < b.x; });
    std::vector<glm::vec2> hull;
    for (const glm::vec2& p : pts) {
        while (hull.size() >= 2) {
            const glm::vec2 a = hull[hull.size() - 2], b = hull.back();
            if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= 0)
                hull.pop_back();
            else
                break;
        }
        hull.push_back(p);
    }
    float sum = 0;
    for (size_t i = 1; i < hull.size(); ++i)
        sum += glm::distance(hull[i - 1], hull[i]);
    return sum;
}

// Shortest path from (3, 3) to (7, 3) over the end of a wall x in [4.9, 5.1], z in [0, 6],
// inflated by `r` with round ends.
float overWallEnd(float r) {
    std::vector<glm::vec2> pts{{3, 3}, {7, 3}};
    for (int i = 0; i < 1024; ++i) {
        const float a = 2 * std::numbers::pi_v<float> * i / 1024;
        const glm::vec2 round = r * glm::vec2(std::cos(a), std::sin(a));
        pts.push_back(glm::vec2(4.9f, 6) + round);
        pts.push_back(glm::vec2(5.1f, 6) + round);
    }
    return upperHullLength(pts);
}

TEST(NavGridMesh, PathRoundsWallEndAtTheAgentRadius) {
    const float r = 0.3f;
    const NavGridMesh mesh = bake({floor10(), block(4.9f, 0, 0, 5.1f, 2.5f, 6)}, agent(r));
    NavPath path;
    ASSERT_TRUE(mesh.findPath({3, 0, 3}, {7, 0, 3}, path));
    EXPECT_TRUE(path.complete);
    // The free area's outline lies between the exact one shrunk and grown by half a cell
    // diagonal, and so does the path.
    EXPECT_GE(path.length, overWallEnd(r - kHalfDiagonal) - 1e-3f);
    EXPECT_LE(path.length, overWallEnd(r + kHalfDiagonal) + 1e-3f);
    EXPECT_GE(pathClearance(path, 4.9f, 0, 5.1f, 6), r - kHalfDiagonal);
}

TEST(NavGridMesh, BlockedRouteTakesTheDoorOrStopsAtTheWall) {
    // Two rooms split by a wall along x = 5 with a door gap in z; start and goal face each
    // other across the wall, away from the door.
    const float r = 0.1f;
    struct Case {
        float gap0, gap1;
        bool passable;
    };
    const Case cases[] = {{7, 8, true}, {2.5f, 3.5f, true}, {7, 7.15f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap0);
        const NavGridMesh mesh = bake({floor10(), block(4.9f, 0, 0, 5.1f, 2.5f, c.gap0),
                                       block(4.9f, 0, c.gap1, 5.1f, 2.5f, 10)},
                                      agent(r));
        NavPath path;
        ASSERT_TRUE(mesh.findPath({2, 0, 2}, {8, 0, 2}, path));
        EXPECT_EQ(path.complete, c.passable);
        if (!c.passable) {
            // Goal unreachable: the path ends at the reachable point nearest to it, on the wall.
            expectPoint(path.corners.back(), {4.9f - r, 0, 2}, 1e-3f);
            EXPECT_NEAR(path.length, 4.9f - r - 2, 1e-3f);
            continue;
        }
        // Through the near jamb's two inflated corners (square, as the radius is one cell).
        const float jamb = c.gap0 + r;
        const glm::vec2 in{4.9f - r, jamb}, out{5.1f + r, jamb};
        const float want = glm::distance(glm::vec2(2, 2), in) + glm::distance(in, out) +
                           glm::distance(out, glm::vec2(8, 2));
        EXPECT_NEAR(path.length, want, 1e-3f);
        const bool throughDoor = std::any_of(path.corners.begin(), path.corners.end(), [&](auto p) {
            return p.z >= c.gap0 && p.z <= c.gap1 && std::abs(p.x - 5) <= 0.1f + r + 1e-3f;
        });
        EXPECT_TRUE(throughDoor);
    }
}

TEST(NavGridMesh, UnreachableGoalEndsAtNearestReachablePoint) {
    const float r = 0.1f;
    // A closed 3 x 3 m room with 0.2 m walls in the corner of the floor plan.
    const NavGridMesh mesh =
        bake({floor10(), block(6, 0, 6, 6.2f, 2.5f, 9.2f), block(9, 0, 6, 9.2f, 2.5f, 9.2f),
              block(6, 0, 6, 9.2f, 2.5f, 6.2f), block(6, 0, 9, 9.2f, 2.5f, 9.2f)},
             agent(r));
    struct Case {
        glm::vec3 goal;
        bool complete;
        float endToGoal;  // planar distance from the path's end to the requested goal
    };
    const Case cases[] = {
        {{7.5f, 0, 7.5f}, false, 1.5f + r},   // inside the closed room: stop outside its wall
        {{6.05f, 0, 7.5f}, true, 0.05f + r},  // in the room's wall, nearer its outside
        {{4, 0, 4}, true, 0.0f},              // plainly reachable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal.x);
        NavPath path;
        ASSERT_TRUE(mesh.findPath({2, 0, 2}, c.goal, path));
        EXPECT_EQ(path.complete, c.complete);
        EXPECT_NEAR(planar(path.corners.back(), c.goal), c.endToGoal, 1e-3f);
        // The end is reachable: planning to it again gives a complete path.
        NavPath again;
        ASSERT_TRUE(mesh.findPath({2, 0, 2}, path.corners.back(), again));
        EXPECT_TRUE(again.complete);
        EXPECT_NEAR(again.length, path.length, 1e-3f);
    }
}

TEST(NavGridMesh, NearestPointLandsOnTheWalkableArea) {
    const float r = 0.3f;
    // Pillar [4, 6] x [4, 6], 2.5 m high; its top is far above any query point.
    const NavGridMesh mesh = bake({floor10(), block(4, 0, 4, 6, 2.5f, 6)}, agent(r));
    struct Case {
        glm::vec3 p, want;
    };
    const Case cases[] = {
        {{4.1f, 0, 5}, {4 - r, 0, 5}},       // inside the pillar's inflated margin
        {{5, 0, 4.05f}, {5, 0, 4 - r}},      // inside the pillar, near one face
        {{3, 0, 3}, {3, 0, 3}},              // already walkable
        {{2, 0.2f, 2}, {2, 0, 2}},           // within the climb above the floor
        {{-2, 0, 5}, {r, 0, 5}},             // off the floor's edge
        {{12, 0, 12}, {10 - r, 0, 10 - r}},  // off the floor's corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p.x);
        glm::vec3 got;
        ASSERT_TRUE(mesh.nearestPoint(c.p, got));
        expectPoint(got, c.want, 1e-3f);
        glm::vec3 again;
        ASSERT_TRUE(mesh.nearestPoint(got, again));
        expectPoint(again, got, 1e-4f);
    }
}

TEST(NavGridMesh, ObstacleBlocksOnlyBetweenClimbAndHeadHeight) {
    const float r = 0.3f;
    struct Case {
        float bottom, top;
        bool walkableUnder;
        float standHeight;  // surface at the box's centre when walkable
    };
    const Case cases[] = {
        {1.9f, 2.1f, true, 0.0f},    // shelf above the agent's head
        {1.7f, 1.9f, false, 0.0f},   // at head height
        {0.35f, 0.6f, false, 0.0f},  // floating low
        {0.0f, 0.2f, true, 0.2f},    // step within the climb: walked over, stood on
        {0.0f, 0.5f, false, 0.0f},   // too high to climb
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottom);
        const NavGridMesh mesh = bake({floor10(), block(4, c.bottom, 4, 6, c.top, 6)}, agent(r));
        EXPECT_EQ(mesh.isWalkable({5, c.standHeight, 5}), c.walkableUnder);
        NavPath path;
        ASSERT_TRUE(mesh.findPath({2, 0, 5}, {8, 0, 5}, path));
        EXPECT_TRUE(path.complete);
        if (c.walkableUnder)
            EXPECT_NEAR(planarLength(path), 6.0f, 1e-3f);
        else
            EXPECT_GT(planarLength(path), 6.0f + 0.5f);
    }
}

TEST(NavGridMesh, RotatedBoxBlocksItsOwnFootprint) {
    const float r = 0.3f;
    // A 4 m x 0.4 m plank turned 45 degrees about y: its long side runs along (1, 0, -1).
    const glm::quat yaw = glm::angleAxis(std::numbers::pi_v<float> / 4, glm::vec3(0, 1, 0));
    const NavShape plank = NavShape::box({5, 0.5f, 5}, {2, 0.5f, 0.2f}, yaw);
    const NavGridMesh mesh = bake({floor10(), plank}, agent(r));
    const glm::vec3 along = yaw * glm::vec3(1, 0, 0), across = yaw * glm::vec3(0, 0, 1);
    struct Case {
        float a, b;  // offsets along and across the plank
        bool walkable;
    };
    const Case cases[] = {
        {0, 0, false},
        {1.8f, 0, false},
        {0, 0.2f + r - 0.1f, false},
        {2.0f + r + 0.1f, 0, true},
        {0, 0.2f + r + 0.1f, true},
        {1.6f, 1.6f, true},  // inside the plank's axis-aligned bounds, well off the plank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        SCOPED_TRACE(c.b);
        EXPECT_EQ(mesh.isWalkable(glm::vec3(5, 0, 5) + c.a * along + c.b * across), c.walkable);
    }
    NavPath path;
    const glm::vec3 from = glm::vec3(5, 0, 5) - 1.5f * across,
                    to = glm::vec3(5, 0, 5) + 1.5f * across;
    ASSERT_TRUE(mesh.findPath(from, to, path));
    EXPECT_GE(path.length, 2 * std::hypot(1.5f, 2.0f + r - kHalfDiagonal) - 1e-3f);
}

TEST(NavGridMesh, SlopedTopIsWalkableUpToTheSlopeLimit) {
    const float r = 0.3f;
    struct Case {
        float degrees;
        bool walkable;
    };
    const Case cases[] = {{8, true}, {50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // A 2 x 4 m slab tilted about x, its top rising towards +z.
        const glm::quat tilt = glm::angleAxis(glm::radians(-c.degrees), glm::vec3(1, 0, 0));
        const NavShape slab = NavShape::box({5, 0, 5}, {1, 0.3f, 2}, tilt);
        const NavGridMesh mesh = bake({floor10(), slab}, agent(r));
        const float rise = std::tan(glm::radians(c.degrees));
        const float centreTop = 0.3f / std::cos(glm::radians(c.degrees));
        for (float dz : {-0.5f, 0.0f, 0.5f}) {
            const glm::vec3 p{5, centreTop + dz * rise, 5 + dz};
            EXPECT_EQ(mesh.isWalkable(p), c.walkable) << dz;
            glm::vec3 got;
            if (c.walkable && mesh.nearestPoint(p, got)) {
                EXPECT_NEAR(got.y, p.y, 0.02f);
            }
        }
    }
}

TEST(NavGridMesh, RoundShapesBlockTheirWidestSectionInTheBand) {
    const float r = 0.3f;
    struct Case {
        NavShape shape;
        float blockedRadius;  // 0: does not block
    };
    const Case cases[] = {
        {NavShape::sphere({5, 0.5f, 5}, 0.5f), 0.5f + r},
        {NavShape::sphere({5, 2.0f, 5}, 0.5f), std::sqrt(0.25f - 0.04f) + r},  // cut at 1.8 m
        {NavShape::sphere({5, 2.3f, 5}, 0.4f), 0.0f},                          // above the head
        {NavShape::capsule({5, 1.0f, 5}, 0.4f, 0.5f), 0.4f + r},
    };
    const glm::vec3 dir = glm::normalize(glm::vec3(0.6f, 0, 0.8f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blockedRadius);
        const NavGridMesh mesh = bake({floor10(), c.shape}, agent(r));
        const glm::vec3 centre{5, 0, 5};
        if (c.blockedRadius > 0) {
            EXPECT_FALSE(mesh.isWalkable(centre + (c.blockedRadius - 0.1f) * dir));
            EXPECT_TRUE(mesh.isWalkable(centre + (c.blockedRadius + 0.1f) * dir));
        } else {
            EXPECT_TRUE(mesh.isWalkable(centre + 0.05f * dir));
        }
    }
}

TEST(NavGridMesh, FloorAwayFromZeroGivesPathsAtItsHeight) {
    const NavGridMesh mesh = bake({floor10(3.0f), block(4, 3, 0, 6, 5, 8)}, agent(0.3f));
    EXPECT_TRUE(mesh.isWalkable({2, 3, 2}));
    EXPECT_FALSE(mesh.isWalkable({2, 0, 2}));
    glm::vec3 got;
    ASSERT_TRUE(mesh.nearestPoint({2, 0, 2}, got));
    expectPoint(got, {2, 3, 2}, 1e-3f);
    NavPath path;
    ASSERT_TRUE(mesh.findPath({2, 3, 2}, {8, 3, 2}, path));
    EXPECT_TRUE(path.complete);
    EXPECT_GT(path.corners.size(), 2u);
    for (const glm::vec3& p : path.corners)
        EXPECT_FLOAT_EQ(p.y, 3.0f);
}

TEST(NavGridMesh, RaycastStopsAtTheInflatedObstacle) {
    const float r = 0.3f;
    const NavGridMesh mesh = bake({floor10(), block(4, 0, 4, 6, 2.5f, 6)}, agent(r));
    struct Case {
        glm::vec3 from, to;
        bool clear;
        glm::vec3 hit;
    };
    const Case cases[] = {
        {{2, 0, 5}, {8, 0, 5}, false, {4 - r, 0, 5}},
        {{2, 0, 2}, {8, 0, 2}, true, {8, 0, 2}},
        {{2, 0, 2}, {2, 0, 12}, false, {2, 0, 10 - r}},  // runs off the floor
        {{5, 0, 5}, {8, 0, 8}, false, {5, 0, 5}},        // starts where nobody can stand
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.x);
        glm::vec3 hit;
        EXPECT_EQ(mesh.raycast(c.from, c.to, &hit), c.clear);
        EXPECT_NEAR(hit.x, c.hit.x, 1e-3f);
        EXPECT_NEAR(hit.z, c.hit.z, 1e-3f);
    }
}

TEST(NavGridMesh, BadInputLeavesAnEmptyMeshWithAReason) {
    struct Case {
        const char* what;
        std::vector<NavShape> shapes;
        NavBakeSettings settings;
    };
    NavBakeSettings zeroCell = agent(0.3f), negativeRadius = agent(0.3f), tiny = agent(0.3f);
    zeroCell.cellSize = 0;
    negativeRadius.agentRadius = -1;
    tiny.maxCells = 100;
    NavShape flat = floor10();
    flat.halfExtents.y = 0;
    NavShape nan = floor10();
    nan.center.x = std::nanf("");
    const Case cases[] = {
        {"zero cell size", {floor10()}, zeroCell},
        {"negative radius", {floor10()}, negativeRadius},
        {"no shapes", {}, agent(0.3f)},
        {"flat box", {flat}, agent(0.3f)},
        {"not a number", {nan}, agent(0.3f)},
        {"too many cells", {floor10()}, tiny},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavGridMesh mesh;
        EXPECT_FALSE(mesh.bake(c.shapes, c.settings));
        EXPECT_FALSE(mesh.error().empty());
        EXPECT_FALSE(mesh.baked());
        NavPath path;
        glm::vec3 p;
        EXPECT_FALSE(mesh.findPath({1, 0, 1}, {2, 0, 2}, path));
        EXPECT_TRUE(path.corners.empty());
        EXPECT_FALSE(mesh.nearestPoint({1, 0, 1}, p));
        EXPECT_FALSE(mesh.isWalkable({1, 0, 1}));
    }
}

TEST(NavGridMesh, QueriesDoNotAllocateOnceWarm) {
    const NavGridMesh mesh =
        bake({floor10(), block(4, 0, 2, 6, 1, 8), block(1, 0, 6, 2, 1, 7)}, agent(0.3f));
    NavPath path;
    path.corners.reserve(64);
    const glm::vec3 ends[][2] = {{{2, 0, 5}, {8, 0, 5}},
                                 {{0.5f, 0, 9}, {9, 0, 1}},
                                 {{5, 0, 5}, {-3, 0, 4}},
                                 {{1, 0, 1}, {1.5f, 0, 1.5f}}};
    for (const auto& e : ends)
        mesh.findPath(e[0], e[1], path);
    const long before = allocations.load();
    for (int i = 0; i < 50; ++i)
        for (const auto& e : ends) {
            mesh.findPath(e[0], e[1], path);
            glm::vec3 p;
            mesh.nearestPoint(e[1], p);
            mesh.raycast(e[0], e[1]);
        }
    EXPECT_EQ(allocations.load(), before);
}

// Independent reference: the visibility graph over the free cells as seen through isWalkable
// at cell centres, with segments checked by dense sampling and corners nudged off the blocked
// cells. Slower and simpler than the mesh, and exact enough to compare lengths.
class FreeCellOracle {
public:
    FreeCellOracle(const NavGridMesh& mesh, int cells) : n_(cells) {
        free_.resize(size_t(n_) * n_);
        for (int z = 0; z < n_; ++z)
            for (int x = 0; x < n_; ++x)
                free_[z * n_ + x] = mesh.isWalkable({(x + 0.5f) * kCell, 0, (z + 0.5f) * kCell});
        for (int z = 1; z < n_; ++z)
            for (int x = 1; x < n_; ++x) {
                const bool f[4] = {at(x - 1, z - 1), at(x, z - 1), at(x - 1, z), at(x, z)};
                if (f[0] + f[1] + f[2] + f[3] != 3) continue;
                const int b = !f[0] ? 0 : !f[1] ? 1 : !f[2] ? 2 : 3;
                const float nudge = 1e-3f;
                corners_.push_back({x * kCell - ((b & 1) ? nudge : -nudge),
                                    z * kCell - ((b & 2) ? nudge : -nudge)});
            }
        const size_t m = corners_.size();
        edges_.assign(m, {});
        for (size_t i = 0; i < m; ++i)
            for (size_t j = i + 1; j < m; ++j)
                if (sees(corners_[i], corners_[j])) {
                    edges_[i].push_back(int(j));
                    edges_[j].push_back(int(i));
                }
    }

    float shortest(glm::vec2 a, glm::vec2 b) const {
        if (sees(a, b)) return glm::distance(a, b);
        const size_t m = corners_.size();
        std::vector<float> d(m, 1e30f);
        using Item = std::pair<float, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        for (size_t i = 0; i < m; ++i)
            if (sees(a, corners_[i])) open.push({d[i] = glm::distance(a, corners_[i]), int(i)});
        float best = 1e30f;
        while (!open.empty()) {
            const auto [du, u] = open.top();
            open.pop();
            if (du > d[u] || du >= best) continue;
            if (sees(corners_[u], b)) best = std::min(best, du + glm::distance(corners_[u], b));
            for (int v : edges_[u]) {
                const float nd = du + glm::distance(corners_[u], corners_[v]);
                if (nd < d[v]) open.push({d[v] = nd, v});
            }
        }
        return best;
    }

private:
    bool at(int x, int z) const {
        return x >= 0 && z >= 0 && x < n_ && z < n_ && free_[z * n_ + x];
    }
    bool sees(glm::vec2 a, glm::vec2 b) const {
        const int steps = int(glm::distance(a, b) / 0.002f) + 1;
        for (int i = 0; i <= steps; ++i) {
            const glm::vec2 p = glm::mix(a, b, float(i) / steps) / kCell;
            if (!at(int(std::floor(p.x)), int(std::floor(p.y)))) return false;
        }
        return true;
    }
    int n_;
    std::vector<char> free_;
    std::vector<glm::vec2> corners_;
    std::vector<std::vector<int>> edges_;
};

TEST(NavGridMesh, PathsAreShortestOverTheFreeArea) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const auto u = [&rng] { return rng() / 4294967296.0f; };
        std::vector<NavShape> shapes{block(0, -0.2f, 0, 6, 0, 6)};
        for (int i = 0; i < 5; ++i) {
            const glm::quat yaw =
                glm::angleAxis(u() * std::numbers::pi_v<float>, glm::vec3(0, 1, 0));
            shapes.push_back(NavShape::box({0.8f + 4.4f * u(), 0.5f, 0.8f + 4.4f * u()},
                                           {0.2f + 0.6f * u(), 0.5f, 0.1f + 0.3f * u()}, yaw));
        }
        const NavGridMesh mesh = bake(shapes, agent(0.3f));
        const FreeCellOracle oracle(mesh, 60);
        int compared = 0;
        while (compared < 8) {
            const glm::vec3 a{6 * u(), 0, 6 * u()}, b{6 * u(), 0, 6 * u()};
            NavPath path;
            if (!mesh.isWalkable(a) || !mesh.isWalkable(b) || !mesh.findPath(a, b, path) ||
                !path.complete)
                continue;
            const float want = oracle.shortest({a.x, a.z}, {b.x, b.z});
            ASSERT_LT(want, 1e29f);
            EXPECT_NEAR(planarLength(path), want, 0.01f)
                << a.x << "," << a.z << " -> " << b.x << "," << b.z;
            ++compared;
        }
    }
}

}  // namespace
