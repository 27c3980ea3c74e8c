/*
 * Bakes small levels from boxes and compares the resulting mesh with distances and areas worked
 * out by hand. The tests share one set of agent settings, and bake() reports a failed bake by
 * itself, so their bodies hold little but geometry and queries. They cover the way round
 * obstacles, surface heights, goals that cannot be reached, joins between tiles and input that
 * must be refused.
 */
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Opposite corners in, centre and half extents out: block(4, 0, 4, 6, 1, 6) is centred on (5, 0.5,
// 5) with half extents (1, 0.5, 1).
NavShape block(float x0, float y0, float z0, float x1, float y1, float z1) {
    const Vec3 lo{x0, y0, z0}, hi{x1, y1, z1};
    return NavShape::box((lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

// The expected numbers below rest on these values. The radius of 0.3 sets how far paths keep from
// walls, the climb of 0.3 how far above a surface a point still counts, and the cell of 0.1 how
// much error the tolerances must allow.
NavBakeSettings agent() {
    NavBakeSettings s;
    s.agentRadius = 0.3f;
    s.agentHeight = 1.8f;
    s.maxClimb = 0.3f;
    s.cellSize = 0.1f;
    return s;
}

// Uses EXPECT because a failed ASSERT cannot return from a function with a result. After a failure
// the caller still gets the mesh, and its own checks then fail too.
NavMesh bake(const std::vector<NavShape>& shapes, const NavBakeSettings& s = agent()) {
    NavMesh mesh;
    EXPECT_TRUE(mesh.bake(shapes, s)) << mesh.error();
    return mesh;
}

float flatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Nearest approach of the path's segments to the rectangle [x0, x1] x [z0, z1] on the floor.
float clearance(const NavPath& path, float x0, float z0, float x1, float z1) {
    float best = 1e9f;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        for (int k = 0; k <= 100; ++k) {
            const Vec3 p = glm::mix(path.corners[i - 1], path.corners[i], k / 100.0f);
            // Zero while the point is within the rectangle's x range, else the distance to the
            // nearer side. For x = 3 against [4, 6] that is 1. A point inside the rectangle gets 0
            // on both axes.
            const float dx = std::max({x0 - p.x, 0.0f, p.x - x1});
            const float dz = std::max({z0 - p.z, 0.0f, p.z - z1});
            best = std::min(best, std::sqrt(dx * dx + dz * dz));
        }
    }
    return best;
}

TEST(NavMesh, PathRoundsAnObstacleCloseToTheShortestWay) {
    // A 2 x 2 m box in the middle of a 10 x 10 m floor, straight across the way.
    NavMesh mesh = bake({block(0, -0.2f, 0, 10, 0, 10), block(4, 0, 4, 6, 1, 6)});
    NavPath path;
    // Starting at z = 5.2, off the box's middle at 5, makes the side at z = 6 the shorter way
    // round and leaves no tie.
    ASSERT_TRUE(mesh.findPath({2, 0, 5.2f}, {8, 0, 5.2f}, path));
    EXPECT_TRUE(path.complete);
    ASSERT_GE(path.corners.size(), 4u) << "round both corners of the nearer side";
    EXPECT_NEAR(flatDistance(path.corners.front(), {2, 0, 5.2f}), 0, 1e-4f);
    EXPECT_NEAR(flatDistance(path.corners.back(), {8, 0, 5.2f}), 0, 1e-4f);
    // Taut round the box inflated by the radius: two diagonals to the inflated corners and the
    // side between them.
    const float r = 0.3f, shortest = 2 * std::hypot(2 - r, 6 + r - 5.2f) + 2 + 2 * r;
    EXPECT_GE(path.length, shortest - 0.1f) << "rounded corners cut a little";
    EXPECT_LE(path.length, shortest * 1.02f);
    EXPECT_GE(clearance(path, 4, 4, 6, 6), r - 0.05f) << "a radius from the box, give or take";
    for (const Vec3& c : path.corners)
        EXPECT_EQ(c.y, 0.0f) << "corners stand on the floor's top";
}

TEST(NavMesh, HeightsAreTheTopsOfTheBoxesStoodOn) {
    struct Case {
        const char* name;
        float top;
    };
    const Case cases[] = {{"at zero", 0.0f}, {"between height steps", 1.234f}, {"below", -3.01f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMesh mesh = bake({block(0, c.top - 0.2f, 0, 10, c.top, 10)});
        Vec3 p;
        ASSERT_TRUE(mesh.nearestPoint({5, c.top + 0.2f, 5}, p));
        EXPECT_NEAR(glm::distance(p, Vec3(5, c.top, 5)), 0, 1e-5f);
        // The climb is 0.3, so 0.25 above the top still counts as standing on it and 0.4 does not.
        EXPECT_TRUE(mesh.isWalkable({5, c.top + 0.25f, 5})) << "within the climb";
        EXPECT_FALSE(mesh.isWalkable({5, c.top + 0.4f, 5})) << "above the climb";
        NavPath path;
        ASSERT_TRUE(mesh.findPath({2, c.top, 2}, {8, c.top, 7}, path));
        for (const Vec3& corner : path.corners)
            EXPECT_NEAR(corner.y, c.top, 1e-5f);
        EXPECT_NEAR(path.length, std::hypot(6.0f, 5.0f), 1e-4f);
    }
}

TEST(NavMesh, UnreachableGoalEndsAtTheNearestReachablePoint) {
    // A closed 3 x 3 m room with 0.2 m walls in a corner of the floor; the goal is inside.
    NavMesh mesh = bake({block(0, -0.2f, 0, 10, 0, 10), block(6, 0, 6, 9.2f, 2.5f, 6.2f),
                         block(6, 0, 9, 9.2f, 2.5f, 9.2f), block(6, 0, 6, 6.2f, 2.5f, 9.2f),
                         block(9, 0, 6, 9.2f, 2.5f, 9.2f)});
    NavPath path;
    // findPath succeeds although the goal is walled in; only the complete flag tells the two
    // outcomes apart. The goal is 1.3 m from the reachable floor to the west, 1.6 m to the north,
    // and further to the south and east, so the end point is not in doubt.
    ASSERT_TRUE(mesh.findPath({2, 0, 2}, {7, 0, 7.9f}, path));
    EXPECT_FALSE(path.complete);
    // Outside the west wall, a radius from it, level with the goal.
    EXPECT_NEAR(path.corners.back().x, 6 - 0.3f, 0.1f);
    EXPECT_NEAR(path.corners.back().z, 7.9f, 0.1f);
    ASSERT_TRUE(mesh.findPath({7.6f, 0, 7.6f}, {8, 0, 8}, path)) << "inside the room";
    EXPECT_TRUE(path.complete);
}

TEST(NavMesh, LargeLevelsBakeInTilesThatJoin) {
    NavBakeSettings s = agent();
    s.tileSize = 8;
    NavMesh mesh = bake({block(0, -0.2f, 0, 40, 0, 30), block(19.9f, 0, 0, 20.1f, 2, 27)}, s);
    // 40 m and 30 m in tiles of 8 m need 5 and 4 tiles, the last row being only partly filled.
    EXPECT_GE(mesh.tileCount(), 5 * 4);
    // At most the floor less a radius round the walls and its edge, at least a cell less.
    EXPECT_LE(mesh.walkableArea(), 39.4f * 29.4f - 0.8f * 27);
    EXPECT_GE(mesh.walkableArea(), 39.2f * 29.2f - 1.0f * 27.2f);
    NavPath path;
    ASSERT_TRUE(mesh.findPath({1, 0, 15}, {39, 0, 15.5f}, path));
    EXPECT_TRUE(path.complete);
    EXPECT_GT(path.corners.size(), 2u) << "round the wall's end";
    // Over the wall's end inflated by the radius: (19.6, 27.3) and (20.4, 27.3).
    EXPECT_NEAR(path.length, std::hypot(18.6f, 12.3f) + 0.8f + std::hypot(18.6f, 11.8f), 0.15f);
    // At z = 29 the way passes beyond the wall's end at 27, so any extra length would come from
    // bends at the tile borders.
    ASSERT_TRUE(mesh.findPath({1, 0, 29}, {39, 0, 28.9f}, path));
    EXPECT_NEAR(path.length, std::hypot(38.0f, 0.1f), 1e-3f) << "straight over five tiles";
}

TEST(NavMesh, BadInputLeavesAnEmptyMeshWithAReason) {
    struct Case {
        const char* name;
        std::vector<NavShape> shapes;
        NavBakeSettings settings;
        const char* says = "";
    };
    NavBakeSettings zeroCell = agent(), negativeRadius = agent(), fewCells = agent();
    zeroCell.cellSize = 0;
    negativeRadius.agentRadius = -1;
    // The floor needs at least 100 x 100 cells of 0.1 m, ten times this limit.
    fewCells.maxCells = 1000;
    NavShape nanBox = block(0, 0, 0, 1, 1, 1);
    nanBox.center.x = std::nanf("");
    NavShape farBox = block(0, 0, 0, 1, 1, 1);
    // 1e30 m in cells of 0.1 m makes 1e31 cells, far beyond any integer type. The message must
    // still show that figure, so the size has to be worked out in floating point before it is
    // compared with the limit.
    farBox.center.x = 1e30f;
    const std::vector<NavShape> floor{block(0, -0.2f, 0, 10, 0, 10)};
    const Case cases[] = {
        {"no shapes", {}, agent()},
        {"zero cell size", floor, zeroCell},
        {"negative radius", floor, negativeRadius},
        {"a shape that is not a number", {nanBox}, agent()},
        {"too many cells", floor, fewCells},
        {"a shape far out",
         {block(0, -0.2f, 0, 10, 0, 10), farBox},
         agent(),
         "(1e+31 x 102 cells)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMesh mesh;
        // Each mesh is new, and after the refused bake its queries must return false.
        EXPECT_FALSE(mesh.bake(c.shapes, c.settings));
        EXPECT_FALSE(mesh.error().empty());
        EXPECT_NE(mesh.error().find(c.says), std::string::npos) << mesh.error();
        EXPECT_FALSE(mesh.baked());
        NavPath path;
        EXPECT_FALSE(mesh.findPath({1, 0, 1}, {2, 0, 2}, path));
        Vec3 p;
        EXPECT_FALSE(mesh.nearestPoint({1, 0, 1}, p));
    }
}

}  // namespace
