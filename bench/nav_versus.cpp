// The grid navigation mesh (ours) and the game's Recast/Detour NavMesh side by side in one process,
// on the benchmark house and on a 3 x 3 tiling of it whose shared outer walls get the same doors as
// the interior ones (so the tiling is one walkable house and the queries cross it). For each mesh
// and map: bake time, the bake's peak heap (a counting allocator: every operator new and every
// Recast/Detour allocation, high-water of live bytes above what was live before the bake), median
// and mean of a complete query (nearest points for both ends, path, straight path) over 1,000
// queries, and the mean path length. The Recast/Detour figures are those of the game's NavMesh: one
// tile for the house, 32 m tiles for the tiling (`--tile <metres>` sets another size).
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <DetourAlloc.h>
#include <RecastAlloc.h>

#include "bench/BenchFigures.h"
#include "bench/BenchHouse.h"
#include "bench/navgrid/NavGridMesh.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

using Clock = std::chrono::steady_clock;

// ---- counting allocator -------------------------------------------------------------------------

namespace {

size_t g_live = 0, g_peak = 0;

void* counted(void* p) {
    if (p) {
        g_live += malloc_usable_size(p);
        g_peak = std::max(g_peak, g_live);
    }
    return p;
}
// Kept out of line so that the compiler does not pair operator new with free.
__attribute__((noinline)) void uncount(void* p) {
    if (p) g_live -= malloc_usable_size(p);
    std::free(p);
}
void* recastAlloc(size_t size, rcAllocHint) {
    return counted(std::malloc(size));
}
void* detourAlloc(size_t size, dtAllocHint) {
    return counted(std::malloc(size));
}

// Peak heap above the level at construction, while the object lives.
struct PeakMeter {
    size_t base = g_live;
    PeakMeter() { g_peak = g_live; }
    double megabytes() const { return double(g_peak - base) / (1024.0 * 1024.0); }
};

}  // namespace

void* operator new(size_t n) {
    if (void* p = counted(std::malloc(n ? n : 1))) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) {
    return operator new(n);
}
void* operator new(size_t n, std::align_val_t a) {
    if (void* p =
            counted(std::aligned_alloc(size_t(a), (n + size_t(a) - 1) / size_t(a) * size_t(a))))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void operator delete(void* p) noexcept {
    uncount(p);
}
void operator delete[](void* p) noexcept {
    uncount(p);
}
void operator delete(void* p, size_t) noexcept {
    uncount(p);
}
void operator delete[](void* p, size_t) noexcept {
    uncount(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    uncount(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    uncount(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    uncount(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    uncount(p);
}

namespace {

using bench::Box;
using bench::buildMap;
using bench::fail;
using bench::Map;

// ---- measuring ----------------------------------------------------------------------------------

constexpr float kCell = 0.1f, kRadius = 0.3f, kHeight = 1.8f, kClimb = 0.3f;
constexpr int kQueries = 1000, kPasses = 7, kBakes = 5;

struct Figures {
    double bakeMs = 0, peakMb = 0, keptMb = 0, medianUs = 0, meanUs = 0, length = 0;
    int complete = 0;
    std::string detail;
};

// Times `query(q)` kPasses times over all queries; median of the passes' medians and means.
template <class Query>
void timeQueries(Figures& f, Query&& query) {
    std::vector<double> medians, means;
    std::vector<double> times(kQueries);
    for (int pass = 0; pass < kPasses; ++pass) {
        double sum = 0;
        for (int q = 0; q < kQueries; ++q) {
            const auto t0 = Clock::now();
            query(q);
            times[q] = bench::micros(Clock::now() - t0);
            sum += times[q];
        }
        medians.push_back(bench::median(times));
        means.push_back(sum / kQueries);
    }
    f.medianUs = bench::median(medians);
    f.meanUs = bench::median(means);
}

template <class Mesh>
Figures run(const Map& m, float tileSize) {
    std::vector<engine::NavShape> shapes;
    for (const Box& b : m.boxes) {
        const engine::Vec3 lo{float(b.x0), float(b.y0), float(b.z0)};
        const engine::Vec3 hi{float(b.x1), float(b.y1), float(b.z1)};
        shapes.push_back(engine::NavShape::box((lo + hi) * 0.5f, (hi - lo) * 0.5f));
    }
    engine::NavBakeSettings settings;
    settings.agentRadius = kRadius;
    settings.agentHeight = kHeight;
    settings.maxClimb = kClimb;
    settings.cellSize = kCell;
    settings.tileSize = tileSize;
    Figures f;
    std::vector<double> bakes;
    Mesh mesh;
    for (int i = 0; i < kBakes; ++i) {
        mesh = Mesh();
        const size_t before = g_live;
        const PeakMeter meter;
        const auto t0 = Clock::now();
        const bool ok = mesh.bake(shapes, settings);
        bakes.push_back(bench::micros(Clock::now() - t0) / 1000.0);
        if (!ok) fail(("bake failed: " + mesh.error()).c_str());
        f.peakMb = meter.megabytes();
        f.keptMb = double(g_live - before) / (1024.0 * 1024.0);
    }
    f.bakeMs = bench::median(bakes);
    char detail[160];
    if constexpr (std::is_same_v<Mesh, engine::NavGridMesh>)
        std::snprintf(detail, sizeof detail, "%d regions, %d corners, %.0f m2 walkable",
                      mesh.regionCount(), mesh.cornerCount(), mesh.walkableArea());
    else
        std::snprintf(detail, sizeof detail, "%d tiles, %d polygons, %.0f m2 walkable",
                      mesh.tileCount(), mesh.polygonCount(), mesh.walkableArea());
    f.detail = detail;

    engine::NavPath path;
    double lengthSum = 0;
    for (int q = 0; q < kQueries; ++q) {
        if (!mesh.findPath(m.points[2 * q], m.points[2 * q + 1], path)) fail("no path found");
        lengthSum += path.length;
        f.complete += path.complete;
    }
    f.length = lengthSum / kQueries;
    timeQueries(f, [&](int q) { mesh.findPath(m.points[2 * q], m.points[2 * q + 1], path); });
    return f;
}

void printRow(const char* map, const char* engineName, const Figures& f) {
    std::printf("%-13s %-14s %9.1f %9.1f %8.1f %8.2f %8.2f %9.2f %9d   %s\n", map, engineName,
                f.bakeMs, f.peakMb, f.keptMb, f.medianUs, f.meanUs, f.length, f.complete,
                f.detail.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    float tileMetres = 32.0f;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--tile") == 0) tileMetres = float(std::atof(argv[i + 1]));
    rcAllocSetCustom(recastAlloc, uncount);
    dtAllocSetCustom(detourAlloc, uncount);

    std::printf(
        "cell %.1f m, agent radius %.1f m, height %.1f m, climb %.1f m; %d queries between "
        "points 0.5 m clear of every box\n",
        kCell, kRadius, kHeight, kClimb, kQueries);
    std::printf("%-13s %-14s %9s %9s %8s %8s %8s %9s %9s\n", "map", "engine", "bake ms", "peak MB",
                "kept MB", "med us", "mean us", "path m", "complete");
    for (int n : {1, 3}) {
        const Map m = buildMap(n);
        double straight = 0;
        for (int q = 0; q < kQueries; ++q)
            straight += glm::distance(m.points[2 * q], m.points[2 * q + 1]);
        printRow(m.name.c_str(), "grid (ours)", run<engine::NavGridMesh>(m, tileMetres));
        printRow(m.name.c_str(), "recast/detour", run<engine::NavMesh>(m, tileMetres));
        std::printf("%-13s %-14s %59.2f   straight line\n", m.name.c_str(), "",
                    straight / kQueries);
    }
    return 0;
}
