/*
 * Builds a repeatable box map for benchmarks. buildMap lays the floor, has addHouse append each
 * house's walls and furniture, then draws query points against the finished list, so the points
 * must come last. Both generators have fixed seeds, which makes the order of draws part of the
 * layout. Count checks end the program through fail when the house differs from its expected
 * figures.
 */
#pragma once
// The benchmark house (shared/bench/house.md) and its n x n tilings, as boxes, with the query
// points kept 0.5 m clear of every box. Shared by the navigation benches.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace bench {

struct Box {
    double x0, y0, z0, x1, y1, z1;
};

// Distance in the floor plane, ignoring height; 0 inside the box's outline. For a box spanning x 0
// to 0.2, a point at x 0.5 level with it in z gives 0.3.
inline double distanceToBox(double x, double z, const Box& b) {
    const double dx = std::max({b.x0 - x, 0.0, x - b.x1});
    const double dz = std::max({b.z0 - z, 0.0, z - b.z1});
    return std::sqrt(dx * dx + dz * dz);
}

struct Map {
    std::string name;
    std::vector<Box> boxes;  // the floor first
    std::vector<engine::Vec3> points;
    double size = 40;
};

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

// One house at (ox, oz). Outer sides in `doored` (west, east, south, north) are cut like the
// interior walls: four segments with a door gap each.
inline void addHouse(std::vector<Box>& out, double ox, double oz, const bool doored[4],
                     std::vector<Box>* furnitureOut) {
    const double h = 2.5, half = 0.1;
    // A doored wall becomes eight boxes, two per 10 m stretch: stretch 1 covers 10 to 14.5 and
    // 15.5 to 20, leaving a 1 m gap.
    const auto wallAlongZ = [&](double x0, double x1, bool doors) {
        if (!doors) return out.push_back({ox + x0, 0, oz, ox + x1, h, oz + 40});
        for (int s = 0; s < 4; ++s) {
            out.push_back({ox + x0, 0, oz + 10.0 * s, ox + x1, h, oz + 10.0 * s + 4.5});
            out.push_back({ox + x0, 0, oz + 10.0 * s + 5.5, ox + x1, h, oz + 10.0 * s + 10});
        }
    };
    const auto wallAlongX = [&](double z0, double z1, bool doors) {
        if (!doors) return out.push_back({ox, 0, oz + z0, ox + 40, h, oz + z1});
        for (int s = 0; s < 4; ++s) {
            out.push_back({ox + 10.0 * s, 0, oz + z0, ox + 10.0 * s + 4.5, h, oz + z1});
            out.push_back({ox + 10.0 * s + 5.5, 0, oz + z0, ox + 10.0 * s + 10, h, oz + z1});
        }
    };
    wallAlongZ(0, 0.2, doored[0]);
    wallAlongZ(39.8, 40, doored[1]);
    wallAlongX(0, 0.2, doored[2]);
    wallAlongX(39.8, 40, doored[3]);
    // Centres of the 24 interior doors, relative to the house, used below to keep furniture out of
    // doorways.
    std::vector<double> doorX, doorZ;
    for (int c = 1; c <= 3; ++c) {
        const double line = 10.0 * c;
        for (int s = 0; s < 4; ++s) {
            const double a = 10.0 * s, gap0 = a + 4.5, gap1 = a + 5.5, b = a + 10.0;
            out.push_back({ox + line - half, 0, oz + a, ox + line + half, h, oz + gap0});
            out.push_back({ox + line - half, 0, oz + gap1, ox + line + half, h, oz + b});
            out.push_back({ox + a, 0, oz + line - half, ox + gap0, h, oz + line + half});
            out.push_back({ox + gap1, 0, oz + line - half, ox + b, h, oz + line + half});
            doorX.push_back(line), doorZ.push_back(a + 5.0);
            doorX.push_back(a + 5.0), doorZ.push_back(line);
        }
    }
    // Reseeded on every call, so each house gets the same furniture. Dividing the raw 32-bit
    // output by 2^32 gives [0, 1) without a standard distribution, whose results may differ
    // between libraries.
    std::mt19937 rng(42);
    const auto u = [&rng] { return rng() / 4294967296.0; };
    // Inner faces of a room: outer walls take 0.2 and interior walls 0.1, so room 0 spans 0.2 to
    // 9.9.
    const auto lo = [](int i) { return 10.0 * i + (i == 0 ? 0.2 : 0.1); };
    const auto hi = [](int i) { return 10.0 * (i + 1) - (i == 3 ? 0.2 : 0.1); };
    std::vector<Box> furniture;
    int attempts = 0;
    while (furniture.size() < 30) {
        ++attempts;
        // Each attempt makes five draws in this order, even if rejected; reordering them changes
        // the layout.
        const unsigned room = rng() % 16;
        const int i = int(room % 4), j = int(room / 4);
        const double w = 0.6 + 1.4 * u();
        const double d = 0.6 + 1.4 * u();
        // Keeps 1 m to the walls: in room 0 with w = 1, x0 runs from 1.2 to 7.9, so the far edge
        // stays within 8.9.
        const double x0 = lo(i) + 1 + u() * (hi(i) - lo(i) - 2 - w);
        const double z0 = lo(j) + 1 + u() * (hi(j) - lo(j) - 2 - d);
        const Box r{x0, 0, z0, x0 + w, 0.8, z0 + d};
        bool ok = true;
        for (size_t k = 0; k < doorX.size(); ++k)
            if (r.x0 < doorX[k] + 1.5 && doorX[k] - 1.5 < r.x1 && r.z0 < doorZ[k] + 1.5 &&
                doorZ[k] - 1.5 < r.z1)
                ok = false;
        // Rejects a piece less than 1 m from another on both axes at once.
        for (const Box& b : furniture)
            if (r.x0 < b.x1 + 1.0 && b.x0 - 1.0 < r.x1 && r.z0 < b.z1 + 1.0 && b.z0 - 1.0 < r.z1)
                ok = false;
        if (ok) furniture.push_back(r);
    }
    if (attempts != 50) fail("house does not match its description: 30 boxes in 50 attempts");
    // Furniture was placed relative to the house; only the copies in `out` are shifted.
    for (const Box& b : furniture)
        out.push_back({ox + b.x0, b.y0, oz + b.z0, ox + b.x1, b.y1, oz + b.z1});
    if (furnitureOut) *furnitureOut = furniture;
}

// `n` x `n` houses; query points drawn over the whole square, kept 0.5 m from every box.
inline Map buildMap(int n) {
    Map m;
    m.size = 40.0 * n;
    m.name = n == 1 ? "house" : std::to_string(n) + "x" + std::to_string(n) + " tiling";
    m.boxes.push_back({0, -0.1, 0, m.size, 0, m.size});
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // Sides facing another house get doors and the rim stays solid. Adjoining houses each
            // add their own wall, with the gaps lined up.
            const bool doored[4] = {i > 0, i + 1 < n, j > 0, j + 1 < n};
            addHouse(m.boxes, 40.0 * i, 40.0 * j, doored, nullptr);
        }
    }
    // The floor, 4 solid outer walls, 48 interior segments and 30 pieces of furniture.
    if (n == 1 && m.boxes.size() != 1 + 4 + 48 + 30) fail("house does not have 83 boxes");
    std::mt19937 qrng(7);
    const auto qu = [&qrng] { return qrng() / 4294967296.0; };
    while (m.points.size() < 2000) {
        const double x = m.size * qu();
        const double z = m.size * qu();
        bool keep = true;
        // Starts at 1 because the floor lies under every point and would reject them all.
        for (size_t b = 1; b < m.boxes.size() && keep; ++b)
            keep = distanceToBox(x, z, m.boxes[b]) >= 0.5;
        if (keep) m.points.push_back({float(x), 0.0f, float(z)});
    }
    return m;
}

}  // namespace bench
