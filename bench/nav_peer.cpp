// The `nav` peer workload: the 5 x 5 room house centred at the origin with 30 furniture boxes,
// 100 queries. Prints bake time, median query time and path lengths.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/BenchFigures.h"
#include "bench/navgrid/NavGridMesh.h"

using engine::NavBakeSettings;
using engine::NavGridMesh;
using engine::NavPath;
using engine::NavShape;
using Clock = std::chrono::steady_clock;

namespace {

// The workload's 32-bit linear congruential generator.
struct Lcg {
    uint32_t s;
    // Advances the state and scales it to a value from 0 up to but not including 1. The unsigned
    // arithmetic wraps modulo 2^32, as the generator needs. From state 2 the new state is
    // 1017233273, giving about 0.2368.
    double next() {
        s = 1664525u * s + 1013904223u;
        return s / 4294967296.0;
    }
};

NavShape box(double cx, double cy, double cz, double hx, double hy, double hz) {
    return NavShape::box(glm::vec3(float(cx), float(cy), float(cz)),
                         glm::vec3(float(hx), float(hy), float(hz)));
}

}  // namespace

int main() {
    std::vector<NavShape> shapes;
    shapes.push_back(box(0, -0.1, 0, 20, 0.1, 20));  // floor box 40 x 0.2 x 40, top at y = 0
    int walls = 0;
    for (int i = 0; i < 20; ++i) {
        // Centre of the i-th 2 m wall piece: i = 0 covers -20 to -18 and i = 19 covers 18 to 20.
        const double t = -19 + 2 * i;
        for (double side : {-19.9, 19.9}) {
            shapes.push_back(box(side, 1.5, t, 0.1, 1.5, 1.0));
            shapes.push_back(box(t, 1.5, side, 1.0, 1.5, 0.1));
            walls += 2;
        }
    }
    const double lines[4] = {-12, -4, 4, 12};
    for (int l = 0; l < 4; ++l) {
        for (int i = 0; i < 20; ++i) {
            const int span = i / 4;
            if (i % 4 == 1 + (l + span) % 2) continue;  // the door of this span
            const double t = -19 + 2 * i;
            shapes.push_back(box(lines[l], 1.5, t, 0.1, 1.5, 1.0));
            shapes.push_back(box(t, 1.5, lines[l], 1.0, 1.5, 0.1));
            walls += 2;
        }
    }
    // 20 pieces on 4 sides give 80 boxes; 4 lines with 15 remaining pieces in 2 directions give
    // 120.
    if (walls != 200) {
        std::fprintf(stderr, "expected 200 wall boxes, built %d\n", walls);
        return 1;
    }
    Lcg furniture{2};
    for (int i = 0; i < 30; ++i) {
        // With 30 boxes over 25 rooms, i = 25 to 29 return to rooms 0 to 4, which get a second
        // box.
        const int room = i % 25;
        const double cx = -16 + 8 * (room % 5), cz = -16 + 8 * (room / 5);
        // The four draws must keep this order, since each one advances the shared state and so
        // fixes the layout.
        const double sx = 0.6 + 1.4 * furniture.next();
        const double sz = 0.6 + 1.4 * furniture.next();
        // The range shrinks as the box grows, so that its sides stay within 2.9 m of the room
        // centre: a box 1 m wide moves at most 2.4 m.
        const double ox = (2 * furniture.next() - 1) * (2.9 - sx / 2);
        const double oz = (2 * furniture.next() - 1) * (2.9 - sz / 2);
        shapes.push_back(box(cx + ox, 0.5, cz + oz, sx / 2, 0.5, sz / 2));
    }

    NavBakeSettings settings;
    settings.agentRadius = 0.3f;
    settings.agentHeight = 1.8f;
    settings.maxClimb = 0.3f;
    settings.cellSize = 0.1f;
    NavGridMesh mesh;
    std::vector<double> bakes;
    for (int i = 0; i < 7; ++i) {
        const auto t0 = Clock::now();
        const bool ok = mesh.bake(shapes, settings);
        bakes.push_back(bench::micros(Clock::now() - t0) / 1000.0);
        if (!ok) {
            std::fprintf(stderr, "bake failed: %s\n", mesh.error().c_str());
            return 1;
        }
    }

    // A generator of its own keeps the sequence of candidate points independent of the number of
    // furniture draws.
    Lcg qrng{3};
    std::vector<glm::vec3> points;
    // Candidates the mesh refuses are dropped and new ones drawn, so the final points depend on
    // the bake, and the loop relies on walkable floor in this square.
    while (points.size() < 200) {
        const double x = -19.5 + 39 * qrng.next();
        const double z = -19.5 + 39 * qrng.next();
        const glm::vec3 p(float(x), 0.0f, float(z));
        if (mesh.isWalkable(p)) points.push_back(p);
    }

    constexpr int queries = 100;
    NavPath path;
    double lengthSum = 0, straightSum = 0;
    int complete = 0;
    for (int q = 0; q < queries; ++q) {
        // Success is checked here, outside the timing; the timed passes discard the result.
        if (!mesh.findPath(points[2 * q], points[2 * q + 1], path)) {
            std::fprintf(stderr, "query %d found no path\n", q);
            return 1;
        }
        lengthSum += path.length;
        straightSum += glm::distance(points[2 * q], points[2 * q + 1]);
        complete += path.complete;
    }
    std::vector<double> medians;
    for (int pass = 0; pass < 11; ++pass) {
        std::vector<double> times(queries);
        for (int q = 0; q < queries; ++q) {
            const auto t0 = Clock::now();
            mesh.findPath(points[2 * q], points[2 * q + 1], path);
            times[q] = bench::micros(Clock::now() - t0);
        }
        medians.push_back(bench::median(times));
    }

    std::printf("peer nav workload: %zu shapes (200 walls, 30 furniture)\n", shapes.size());
    std::printf("bake:              %.1f ms (median of %zu)\n", bench::median(bakes), bakes.size());
    std::printf("mesh:              %d regions, %d corners, walkable %.0f m2\n", mesh.regionCount(),
                mesh.cornerCount(), mesh.walkableArea());
    std::printf("query:             %.2f us median (%d queries, median of %zu passes)\n",
                bench::median(medians), queries, medians.size());
    std::printf("mean path:         %.2f m (straight line %.2f m), %d complete\n",
                lengthSum / queries, straightSum / queries, complete);
    return 0;
}
