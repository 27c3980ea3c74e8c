// Our navigation mesh and Recast/Detour side by side in one process, on the benchmark house and on
// a 3 x 3 tiling of it whose shared outer walls get the same doors as the interior ones (so the
// tiling is one walkable house and the queries cross it). For each engine and map: bake time,
// the bake's peak heap (a counting allocator: every operator new and every Recast/Detour
// allocation, high-water of live bytes above what was live before the bake), median and mean of
// a complete query (nearest points for both ends, path, straight path) over 1,000 queries, and
// the mean path length. Run without arguments; `--tile <metres>` sets Recast's tile size on the
// tiling.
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
#include <vector>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <RecastAlloc.h>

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

// ---- the house ----------------------------------------------------------------------------------

struct Box {
    double x0, y0, z0, x1, y1, z1;
};

double distanceToBox(double x, double z, const Box& b) {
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

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

// One house at (ox, oz). Outer sides in `doored` (west, east, south, north) are cut like the
// interior walls: four segments with a door gap each.
void addHouse(std::vector<Box>& out, double ox, double oz, const bool doored[4],
              std::vector<Box>* furnitureOut) {
    const double h = 2.5, half = 0.1;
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
    std::mt19937 rng(42);
    const auto u = [&rng] { return rng() / 4294967296.0; };
    const auto lo = [](int i) { return 10.0 * i + (i == 0 ? 0.2 : 0.1); };
    const auto hi = [](int i) { return 10.0 * (i + 1) - (i == 3 ? 0.2 : 0.1); };
    std::vector<Box> furniture;
    int attempts = 0;
    while (furniture.size() < 30) {
        ++attempts;
        const unsigned room = rng() % 16;
        const int i = int(room % 4), j = int(room / 4);
        const double w = 0.6 + 1.4 * u();
        const double d = 0.6 + 1.4 * u();
        const double x0 = lo(i) + 1 + u() * (hi(i) - lo(i) - 2 - w);
        const double z0 = lo(j) + 1 + u() * (hi(j) - lo(j) - 2 - d);
        const Box r{x0, 0, z0, x0 + w, 0.8, z0 + d};
        bool ok = true;
        for (size_t k = 0; k < doorX.size(); ++k)
            if (r.x0 < doorX[k] + 1.5 && doorX[k] - 1.5 < r.x1 && r.z0 < doorZ[k] + 1.5 &&
                doorZ[k] - 1.5 < r.z1)
                ok = false;
        for (const Box& b : furniture)
            if (r.x0 < b.x1 + 1.0 && b.x0 - 1.0 < r.x1 && r.z0 < b.z1 + 1.0 && b.z0 - 1.0 < r.z1)
                ok = false;
        if (ok) furniture.push_back(r);
    }
    if (attempts != 50) fail("house does not match its description: 30 boxes in 50 attempts");
    for (const Box& b : furniture)
        out.push_back({ox + b.x0, b.y0, oz + b.z0, ox + b.x1, b.y1, oz + b.z1});
    if (furnitureOut) *furnitureOut = furniture;
}

// `n` x `n` houses; query points drawn over the whole square, kept 0.5 m from every box.
Map buildMap(int n) {
    Map m;
    m.size = 40.0 * n;
    m.name = n == 1 ? "house" : std::to_string(n) + "x" + std::to_string(n) + " tiling";
    m.boxes.push_back({0, -0.1, 0, m.size, 0, m.size});
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const bool doored[4] = {i > 0, i + 1 < n, j > 0, j + 1 < n};
            addHouse(m.boxes, 40.0 * i, 40.0 * j, doored, nullptr);
        }
    }
    if (n == 1 && m.boxes.size() != 1 + 4 + 48 + 30) fail("house does not have 83 boxes");
    std::mt19937 qrng(7);
    const auto qu = [&qrng] { return qrng() / 4294967296.0; };
    while (m.points.size() < 2000) {
        const double x = m.size * qu();
        const double z = m.size * qu();
        bool keep = true;
        for (size_t b = 1; b < m.boxes.size() && keep; ++b)
            keep = distanceToBox(x, z, m.boxes[b]) >= 0.5;
        if (keep) m.points.push_back({float(x), 0.0f, float(z)});
    }
    return m;
}

// ---- measuring ----------------------------------------------------------------------------------

constexpr float kCell = 0.1f, kRadius = 0.3f, kHeight = 1.8f, kClimb = 0.3f;
constexpr int kQueries = 1000, kPasses = 7, kBakes = 5;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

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
            times[q] = micros(Clock::now() - t0);
            sum += times[q];
        }
        medians.push_back(median(times));
        means.push_back(sum / kQueries);
    }
    f.medianUs = median(medians);
    f.meanUs = median(means);
}

Figures runOurs(const Map& m) {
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
    settings.maxCorners = 1 << 20;
    Figures f;
    std::vector<double> bakes;
    engine::NavMesh mesh;
    for (int i = 0; i < kBakes; ++i) {
        mesh = engine::NavMesh();
        const size_t before = g_live;
        const PeakMeter meter;
        const auto t0 = Clock::now();
        const bool ok = mesh.bake(shapes, settings);
        bakes.push_back(micros(Clock::now() - t0) / 1000.0);
        if (!ok) fail(("our bake failed: " + mesh.error()).c_str());
        f.peakMb = meter.megabytes();
        f.keptMb = double(g_live - before) / (1024.0 * 1024.0);
    }
    f.bakeMs = median(bakes);
    char detail[160];
    std::snprintf(detail, sizeof detail, "%d regions, %d corners, %.0f m2 walkable",
                  mesh.regionCount(), mesh.cornerCount(), mesh.walkableArea());
    f.detail = detail;

    engine::NavPath path;
    double lengthSum = 0;
    for (int q = 0; q < kQueries; ++q) {
        if (!mesh.findPath(m.points[2 * q], m.points[2 * q + 1], path))
            fail("our mesh found no path");
        lengthSum += path.length;
        f.complete += path.complete;
    }
    f.length = lengthSum / kQueries;
    timeQueries(f, [&](int q) { mesh.findPath(m.points[2 * q], m.points[2 * q + 1], path); });
    return f;
}

// ---- Recast/Detour ------------------------------------------------------------------------------

struct Triangles {
    std::vector<float> verts;
    std::vector<int> tris;
    float bmin[3], bmax[3];
};

Triangles triangulate(const Map& m) {
    Triangles t;
    for (int k = 0; k < 3; ++k)
        t.bmin[k] = 1e30f, t.bmax[k] = -1e30f;
    // Faces of a box as corner indices (bit 0: x, bit 1: y, bit 2: z), counter-clockwise seen
    // from outside, which Recast needs to find the walkable tops.
    static const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                    {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const Box& b : m.boxes) {
        const int base = int(t.verts.size() / 3);
        for (int c = 0; c < 8; ++c) {
            const float v[3] = {float(c & 1 ? b.x1 : b.x0), float(c & 2 ? b.y1 : b.y0),
                                float(c & 4 ? b.z1 : b.z0)};
            for (int k = 0; k < 3; ++k) {
                t.verts.push_back(v[k]);
                t.bmin[k] = std::min(t.bmin[k], v[k]);
                t.bmax[k] = std::max(t.bmax[k], v[k]);
            }
        }
        for (const auto& f : faces) {
            const int q[6] = {f[0], f[1], f[2], f[0], f[2], f[3]};
            for (int i : q)
                t.tris.push_back(base + i);
        }
    }
    return t;
}

rcConfig recastConfig(const Triangles& t) {
    rcConfig c{};
    c.cs = kCell;
    c.ch = kCell;
    c.walkableSlopeAngle = 45.0f;
    c.walkableHeight = int(std::ceil(kHeight / c.ch));
    c.walkableClimb = int(std::floor(kClimb / c.ch));
    c.walkableRadius = int(std::ceil(kRadius / c.cs));
    c.maxEdgeLen = int(12.0f / c.cs);
    c.maxSimplificationError = 1.3f;
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = 6;
    c.detailSampleDist = 6.0f * c.cs;
    c.detailSampleMaxError = 1.0f * c.ch;
    rcVcopy(c.bmin, t.bmin);
    rcVcopy(c.bmax, t.bmax);
    return c;
}

// One tile of Detour data over cfg's bounds (which include the border); null on failure.
unsigned char* buildTile(rcContext& ctx, const Triangles& t, rcConfig cfg, int tx, int ty,
                         int& dataSize, int& polys) {
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    const int ntris = int(t.tris.size() / 3), nverts = int(t.verts.size() / 3);
    rcHeightfield* hf = rcAllocHeightfield();
    if (!rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    {
        std::vector<unsigned char> areas(size_t(ntris), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, t.verts.data(), nverts, t.tris.data(),
                                ntris, areas.data());
        rcRasterizeTriangles(&ctx, t.verts.data(), nverts, t.tris.data(), areas.data(), ntris, *hf,
                             cfg.walkableClimb);
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
    rcFreeHeightField(hf);
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    rcBuildDistanceField(&ctx, *chf);
    rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                          *dmesh);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    unsigned char* data = nullptr;
    dataSize = 0;
    polys = pmesh->npolys;
    if (pmesh->npolys > 0) {
        for (int i = 0; i < pmesh->npolys; ++i)
            pmesh->flags[i] = 1;
        dtNavMeshCreateParams p{};
        p.verts = pmesh->verts;
        p.vertCount = pmesh->nverts;
        p.polys = pmesh->polys;
        p.polyAreas = pmesh->areas;
        p.polyFlags = pmesh->flags;
        p.polyCount = pmesh->npolys;
        p.nvp = pmesh->nvp;
        p.detailMeshes = dmesh->meshes;
        p.detailVerts = dmesh->verts;
        p.detailVertsCount = dmesh->nverts;
        p.detailTris = dmesh->tris;
        p.detailTriCount = dmesh->ntris;
        p.walkableHeight = kHeight;
        p.walkableRadius = kRadius;
        p.walkableClimb = kClimb;
        p.tileX = tx;
        p.tileY = ty;
        rcVcopy(p.bmin, pmesh->bmin);
        rcVcopy(p.bmax, pmesh->bmax);
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        if (!dtCreateNavMeshData(&p, &data, &dataSize)) data = nullptr;
    }
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    return data;
}

// Bakes the map: one tile when tileMetres <= 0, otherwise square tiles of that size.
dtNavMesh* bakeRecast(const Triangles& t, float tileMetres, int& tiles, int& polys) {
    rcContext ctx(false);
    const rcConfig base = recastConfig(t);
    dtNavMesh* nav = dtAllocNavMesh();
    tiles = polys = 0;
    if (tileMetres <= 0) {
        int size = 0;
        unsigned char* data = buildTile(ctx, t, base, 0, 0, size, polys);
        if (!data || dtStatusFailed(nav->init(data, size, DT_TILE_FREE_DATA)))
            fail("Recast bake failed");
        tiles = 1;
        return nav;
    }
    rcConfig cfg = base;
    cfg.tileSize = int(std::lround(tileMetres / cfg.cs));
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    int gw, gh;
    rcCalcGridSize(base.bmin, base.bmax, cfg.cs, &gw, &gh);
    const int tw = (gw + cfg.tileSize - 1) / cfg.tileSize,
              th = (gh + cfg.tileSize - 1) / cfg.tileSize;
    dtNavMeshParams params{};
    rcVcopy(params.orig, base.bmin);
    params.tileWidth = params.tileHeight = cfg.tileSize * cfg.cs;
    int tileBits = 0;
    while ((1 << tileBits) < tw * th)
        ++tileBits;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    if (dtStatusFailed(nav->init(&params))) fail("Detour init failed");
    const float tcs = cfg.tileSize * cfg.cs, border = cfg.borderSize * cfg.cs;
    for (int y = 0; y < th; ++y) {
        for (int x = 0; x < tw; ++x) {
            rcConfig tc = cfg;
            tc.bmin[0] = base.bmin[0] + x * tcs - border;
            tc.bmin[2] = base.bmin[2] + y * tcs - border;
            tc.bmax[0] = base.bmin[0] + (x + 1) * tcs + border;
            tc.bmax[2] = base.bmin[2] + (y + 1) * tcs + border;
            int size = 0, n = 0;
            unsigned char* data = buildTile(ctx, t, tc, x, y, size, n);
            if (!data) continue;
            if (dtStatusFailed(nav->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr)))
                fail("Detour addTile failed");
            ++tiles;
            polys += n;
        }
    }
    return nav;
}

Figures runRecast(const Map& m, float tileMetres) {
    const Triangles t = triangulate(m);
    Figures f;
    std::vector<double> bakes;
    dtNavMesh* nav = nullptr;
    int tiles = 0, polys = 0;
    for (int i = 0; i < kBakes; ++i) {
        dtFreeNavMesh(nav);
        const size_t before = g_live;
        const PeakMeter meter;
        const auto t0 = Clock::now();
        nav = bakeRecast(t, tileMetres, tiles, polys);
        bakes.push_back(micros(Clock::now() - t0) / 1000.0);
        f.peakMb = meter.megabytes();
        f.keptMb = double(g_live - before) / (1024.0 * 1024.0);
    }
    f.bakeMs = median(bakes);
    char detail[160];
    std::snprintf(detail, sizeof detail, "%d tile%s, %d polygons", tiles, tiles == 1 ? "" : "s",
                  polys);
    f.detail = detail;

    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (dtStatusFailed(query->init(nav, 65535))) fail("Detour query init failed");
    dtQueryFilter filter;
    const float extents[3] = {2.0f, 2.0f, 2.0f};
    constexpr int kMaxPolys = 4096, kMaxStraight = 1024;
    std::vector<dtPolyRef> corridor(kMaxPolys);
    std::vector<float> straight(3 * kMaxStraight);
    int straightCount = 0;
    bool complete = false;
    const auto run = [&](int q) {
        const engine::Vec3 a = m.points[2 * q], b = m.points[2 * q + 1];
        const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
        float sa[3], sb[3];
        dtPolyRef ra = 0, rb = 0;
        query->findNearestPoly(pa, extents, &filter, &ra, sa);
        query->findNearestPoly(pb, extents, &filter, &rb, sb);
        straightCount = 0;
        complete = false;
        if (!ra || !rb) return;
        int count = 0;
        const dtStatus st =
            query->findPath(ra, rb, sa, sb, &filter, corridor.data(), &count, kMaxPolys);
        if (dtStatusFailed(st) || count == 0) return;
        float end[3];
        rcVcopy(end, sb);
        complete = corridor[count - 1] == rb;
        if (!complete) query->closestPointOnPoly(corridor[count - 1], sb, end, nullptr);
        query->findStraightPath(sa, end, corridor.data(), count, straight.data(), nullptr, nullptr,
                                &straightCount, kMaxStraight);
    };
    double lengthSum = 0;
    for (int q = 0; q < kQueries; ++q) {
        run(q);
        if (straightCount == 0) fail("Detour found no path");
        for (int i = 1; i < straightCount; ++i)
            lengthSum += std::sqrt(rcVdistSqr(&straight[3 * i - 3], &straight[3 * i]));
        f.complete += complete;
    }
    f.length = lengthSum / kQueries;
    timeQueries(f, run);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(nav);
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
        const Figures ours = runOurs(m);
        printRow(m.name.c_str(), "ours", ours);
        const Figures theirs = runRecast(m, n == 1 ? 0.0f : tileMetres);
        printRow(m.name.c_str(), "recast/detour", theirs);
        std::printf("%-13s %-14s %59.2f   straight line\n", m.name.c_str(), "",
                    straight / kQueries);
    }
    return 0;
}
