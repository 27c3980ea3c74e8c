// The grid navigation mesh on the benchmark house: bake time, complete query time over the
// 1,000-query set (points 0.5 m clear of every box, walls included),
// path lengths and walkable area. Prints figures; run without arguments.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/BenchFigures.h"
#include "bench/BenchHouse.h"
#include "bench/navgrid/NavGridMesh.h"

using engine::NavBakeSettings;
using engine::NavGridMesh;
using engine::NavPath;
using engine::NavShape;
using Clock = std::chrono::steady_clock;

namespace {

// The corner pair becomes a centre and half extents: a wall from y 0 to 2.5 gives centre 1.25 and
// half height 1.25. Coordinates are narrowed to float before that arithmetic.
NavShape boxShape(const bench::Box& b) {
    const glm::vec3 lo{float(b.x0), float(b.y0), float(b.z0)};
    const glm::vec3 hi{float(b.x1), float(b.y1), float(b.z1)};
    return NavShape::box((lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

struct House {
    std::vector<NavShape> shapes;
    std::vector<engine::Vec3> points;
    int wallBoxes = 0, furniture = 0;
};

// The house of house.md; building it checks its 83 boxes and its 30 furniture boxes accepted
// in 50 attempts.
House buildHouse() {
    const bench::Map map = bench::buildMap(1);
    House h;
    for (const bench::Box& b : map.boxes) {
        h.shapes.push_back(boxShape(b));
        // The comparison adds 1 or 0. Tops are matched exactly, so a box whose top is even
        // slightly off 2.5 or 0.8 enters neither count, though it is still baked.
        h.wallBoxes += b.y1 == 2.5;
        h.furniture += b.y1 == 0.8;
    }
    h.points = map.points;
    return h;
}

}  // namespace

int main() {
    const House house = buildHouse();

    NavBakeSettings settings;
    settings.agentRadius = 0.3f;
    settings.agentHeight = 1.8f;
    settings.maxClimb = 0.3f;
    settings.cellSize = 0.1f;

    NavGridMesh mesh;
    std::vector<double> bakes;
    // Each round bakes into the same mesh object, and the queries below run on the result of the
    // last round.
    for (int i = 0; i < 7; ++i) {
        const auto t0 = Clock::now();
        const bool ok = mesh.bake(house.shapes, settings);
        // Microseconds over 1000 give milliseconds. The clock is read before the result is
        // checked, so just the bake is timed.
        bakes.push_back(bench::micros(Clock::now() - t0) / 1000.0);
        if (!ok) {
            std::fprintf(stderr, "bake failed: %s\n", mesh.error().c_str());
            return 1;
        }
    }

    constexpr int queries = 1000;
    NavPath path;
    double lengthSum = 0, straightSum = 0, snappedSum = 0;
    int complete = 0;
    // Untimed pass that stops the run if a query finds no path, which lets the timed passes ignore
    // the result of findPath. Query q takes points 2q and 2q + 1, so query 999 reads entries 1998
    // and 1999 and the map must supply at least 2,000 points.
    for (int q = 0; q < queries; ++q) {
        const glm::vec3 a = house.points[2 * q], b = house.points[2 * q + 1];
        if (!mesh.findPath(a, b, path)) {
            std::fprintf(stderr, "query %d found no path\n", q);
            return 1;
        }
        lengthSum += path.length;
        straightSum += glm::distance(a, b);
        // Reading both ends relies on a successful findPath leaving at least one corner in the
        // path.
        snappedSum += glm::distance(path.corners.front(), path.corners.back());
        complete += path.complete;
    }
    // Timed passes; each query is timed on its own, as a game would issue it.
    std::vector<double> medians, means;
    for (int pass = 0; pass < 7; ++pass) {
        std::vector<double> times(queries);
        for (int q = 0; q < queries; ++q) {
            const auto t0 = Clock::now();
            mesh.findPath(house.points[2 * q], house.points[2 * q + 1], path);
            times[q] = bench::micros(Clock::now() - t0);
        }
        double sum = 0;
        for (double t : times)
            sum += t;
        // One median per pass, then a median of those when printing, keeps a single disturbed pass
        // from moving the figure.
        medians.push_back(bench::median(times));
        means.push_back(sum / queries);
    }

    // Doors are derived from the wall count: four boxes are set aside and the rest are taken two
    // per door, so 52 wall boxes would print 24 doors.
    std::printf(
        "benchmark house: %zu shapes, %d wall boxes, %d doors, %d furniture (50 attempts)\n",
        house.shapes.size(), house.wallBoxes, (house.wallBoxes - 4) / 2, house.furniture);
    std::printf("bake:                %.1f ms (median of %zu)\n", bench::median(bakes),
                bakes.size());
    std::printf("mesh:                %d regions, %d corners, %d components\n", mesh.regionCount(),
                mesh.cornerCount(), mesh.componentCount());
    std::printf("walkable area:       %.0f m2 (largest part %.0f m2)\n", mesh.walkableArea(),
                mesh.largestComponentArea());
    std::printf(
        "complete query:      %.2f us median, %.2f us mean (%d queries, median of %zu passes)\n",
        bench::median(medians), bench::median(means), queries, medians.size());
    std::printf("mean path length:    %.2f m (straight line %.2f m, between snapped ends %.2f m)\n",
                lengthSum / queries, straightSum / queries, snappedSum / queries);
    std::printf("complete paths:      %d of %d\n", complete, queries);
    return 0;
}
