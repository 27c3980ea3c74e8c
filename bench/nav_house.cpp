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
#include "bench/navgrid/NavGridMesh.h"

using engine::NavBakeSettings;
using engine::NavGridMesh;
using engine::NavPath;
using engine::NavShape;
using Clock = std::chrono::steady_clock;

namespace {

struct Rect {
    double x0, z0, x1, z1;
};

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "house does not match its description: %s\n", what);
        std::exit(1);
    }
}

NavShape boxShape(double x0, double y0, double z0, double x1, double y1, double z1,
                  std::vector<Rect>* boxes = nullptr) {
    if (boxes) boxes->push_back({x0, z0, x1, z1});
    const glm::vec3 lo{float(x0), float(y0), float(z0)}, hi{float(x1), float(y1), float(z1)};
    return NavShape::box((lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

double distanceToRect(double x, double z, const Rect& r) {
    const double dx = std::max({r.x0 - x, 0.0, x - r.x1});
    const double dz = std::max({r.z0 - z, 0.0, z - r.z1});
    return std::sqrt(dx * dx + dz * dz);
}

struct House {
    std::vector<NavShape> shapes;
    std::vector<Rect> furniture;
    std::vector<Rect> boxes;  // walls and furniture, for the query points' clearance
    std::vector<glm::vec3> points;
    int wallBoxes = 0, doors = 0, attempts = 0;
};

House buildHouse() {
    House h;
    const double height = 2.5, half = 0.1;
    h.shapes.push_back(boxShape(0, -0.1, 0, 40, 0, 40));  // the floor, top at y = 0
    h.shapes.push_back(boxShape(0, 0, 0, 0.2, height, 40, &h.boxes));
    h.shapes.push_back(boxShape(39.8, 0, 0, 40, height, 40, &h.boxes));
    h.shapes.push_back(boxShape(0, 0, 0, 40, height, 0.2, &h.boxes));
    h.shapes.push_back(boxShape(0, 0, 39.8, 40, height, 40, &h.boxes));
    std::vector<glm::dvec2> doorCentres;
    for (int c = 1; c <= 3; ++c) {
        const double line = 10.0 * c;
        for (int s = 0; s < 4; ++s) {
            const double a = 10.0 * s, gap0 = a + 4.5, gap1 = a + 5.5, b = a + 10.0;
            h.shapes.push_back(boxShape(line - half, 0, a, line + half, height, gap0, &h.boxes));
            h.shapes.push_back(boxShape(line - half, 0, gap1, line + half, height, b, &h.boxes));
            h.shapes.push_back(boxShape(a, 0, line - half, gap0, height, line + half, &h.boxes));
            h.shapes.push_back(boxShape(gap1, 0, line - half, b, height, line + half, &h.boxes));
            h.wallBoxes += 4;
            doorCentres.push_back({line, a + 5.0});
            doorCentres.push_back({a + 5.0, line});
        }
    }
    h.doors = int(doorCentres.size());

    std::mt19937 rng(42);
    const auto u = [&rng] { return rng() / 4294967296.0; };
    const auto lo = [](int i) { return 10.0 * i + (i == 0 ? 0.2 : 0.1); };
    const auto hi = [](int i) { return 10.0 * (i + 1) - (i == 3 ? 0.2 : 0.1); };
    while (h.furniture.size() < 30) {
        ++h.attempts;
        const unsigned room = rng() % 16;
        const int i = int(room % 4), j = int(room / 4);
        const double w = 0.6 + 1.4 * u();
        const double d = 0.6 + 1.4 * u();
        const double x0 = lo(i) + 1 + u() * (hi(i) - lo(i) - 2 - w);
        const double z0 = lo(j) + 1 + u() * (hi(j) - lo(j) - 2 - d);
        const Rect r{x0, z0, x0 + w, z0 + d};
        bool ok = true;
        for (const glm::dvec2& c : doorCentres)
            if (r.x0 < c.x + 1.5 && c.x - 1.5 < r.x1 && r.z0 < c.y + 1.5 && c.y - 1.5 < r.z1)
                ok = false;
        for (const Rect& b : h.furniture)
            if (r.x0 < b.x1 + 1.0 && b.x0 - 1.0 < r.x1 && r.z0 < b.z1 + 1.0 && b.z0 - 1.0 < r.z1)
                ok = false;
        if (!ok) continue;
        h.furniture.push_back(r);
        h.shapes.push_back(boxShape(r.x0, 0, r.z0, r.x1, 0.8, r.z1, &h.boxes));
    }

    std::mt19937 qrng(7);
    const auto qu = [&qrng] { return qrng() / 4294967296.0; };
    while (h.points.size() < 2000) {
        const double x = 40 * qu();
        const double z = 40 * qu();
        bool keep = true;
        for (const Rect& r : h.boxes)
            keep = keep && distanceToRect(x, z, r) >= 0.5;
        if (keep) h.points.push_back({float(x), 0.0f, float(z)});
    }
    return h;
}

}  // namespace

int main() {
    const House house = buildHouse();
    require(house.wallBoxes == 48, "48 interior wall boxes");
    require(house.doors == 24, "24 doors");
    require(house.furniture.size() == 30, "30 furniture boxes");
    require(house.attempts == 50, "30 boxes accepted in 50 attempts");

    NavBakeSettings settings;
    settings.agentRadius = 0.3f;
    settings.agentHeight = 1.8f;
    settings.maxClimb = 0.3f;
    settings.cellSize = 0.1f;

    NavGridMesh mesh;
    std::vector<double> bakes;
    for (int i = 0; i < 7; ++i) {
        const auto t0 = Clock::now();
        const bool ok = mesh.bake(house.shapes, settings);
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
    for (int q = 0; q < queries; ++q) {
        const glm::vec3 a = house.points[2 * q], b = house.points[2 * q + 1];
        if (!mesh.findPath(a, b, path)) {
            std::fprintf(stderr, "query %d found no path\n", q);
            return 1;
        }
        lengthSum += path.length;
        straightSum += glm::distance(a, b);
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
        medians.push_back(bench::median(times));
        means.push_back(sum / queries);
    }

    std::printf(
        "benchmark house: %zu shapes, %d wall boxes, %d doors, %zu furniture (%d attempts)\n",
        house.shapes.size(), house.wallBoxes + 4, house.doors, house.furniture.size(),
        house.attempts);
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
