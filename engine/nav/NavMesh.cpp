/*
 * Turns shapes into a tiled Detour mesh and answers queries on it. bake() triangulates the shapes,
 * runs each tile through Recast and adds the result to a dtNavMesh; toBytes() and fromBytes() save
 * and restore that mesh without baking again. Both ways of loading fill a State aside and move it
 * into state_ only once it is complete, which is what the queries test. Recast rounds heights to
 * steps, so the tops of upright boxes are kept in a sorted list and nearby heights are snapped
 * back to them. Queries share one dtNavMeshQuery and its buffers, so calls on one mesh must not
 * overlap.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/core/LoadStages.h"
#include "engine/nav/NavTileCheck.h"

namespace engine {

namespace {

// Room for polygons in a corridor, points in a straight path and nodes in a search. A corridor
// that does not fit ends short of the goal, and findPath() then treats the goal as not reached.
constexpr int kMaxCorridor = 4096;
constexpr int kMaxStraight = 1024;
constexpr int kMaxNodes = 8192;

// Triangle soup in the layout Recast reads: three floats per vertex, three indices per triangle.
// The bounds grow with each vertex and start inverted, so the first vertex sets both.
struct Triangles {
    std::vector<float> verts;
    std::vector<int> tris;
    // Tops of upright boxes: paths and points on them get their exact height back.
    std::vector<float> levels;
    Vec3 lo{std::numeric_limits<float>::max()}, hi{-std::numeric_limits<float>::max()};

    int vertex(const Vec3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
        // The index of the vertex just added: after the second one there are 6 floats, and 6 / 3 -
        // 1 = 1.
        return int(verts.size() / 3 - 1);
    }
    // Counter-clockwise seen from outside: Recast finds standing surfaces by their normals.
    void quad(int a, int b, int c, int d) { tris.insert(tris.end(), {a, b, c, a, c, d}); }
};

// `inset` pulls the sides in a little: a side on a cell boundary would otherwise fill the cell
// beyond it as well.
void addBox(Triangles& t, const NavShape& s, float inset) {
    // Normalised first, because a quaternion that is not of unit length would scale the axes.
    const Mat3 axes = glm::mat3_cast(glm::normalize(s.rotation));
    // The sides never give up more than half their extent, so a thin box cannot turn inside out.
    // With an inset of 0.001, a half extent of 0.0015 becomes 0.00075 rather than 0.0005. Height
    // is not inset, as it decides where agents stand.
    const Vec3 half = glm::max(s.halfExtents - Vec3(inset, 0, inset), s.halfExtents * 0.5f);
    int v[8];
    // The bits of `i` choose the signs of x, y and z: corner 6, binary 110, is at -x, +y, +z. The
    // faces below rely on this numbering and come in the order -x, +x, -y, +y, -z, +z.
    for (int i = 0; i < 8; ++i) {
        const Vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        v[i] = t.vertex(s.center + axes * (sign * half));
    }
    t.quad(v[0], v[4], v[6], v[2]);
    t.quad(v[1], v[3], v[7], v[5]);
    t.quad(v[0], v[1], v[5], v[4]);
    t.quad(v[2], v[6], v[7], v[3]);
    t.quad(v[0], v[2], v[3], v[1]);
    t.quad(v[4], v[5], v[7], v[6]);
    // The absolute value admits boxes turned upside down, whose top is at the same height. Boxes
    // turned about the vertical count too; tilted ones have no single top height and are left out.
    if (std::abs(axes[1].y) > 1.0f - 1e-6f) t.levels.push_back(s.center.y + s.halfExtents.y);
}

// Spheres and upright capsules as rings of vertices round the vertical axis, slightly
// enlarged so that the faceted surface encloses the round one.
void addRound(Triangles& t, const NavShape& s) {
    constexpr int kSlices = 16, kStacks = 8;  // kStacks rings per half, pole included
    const float straight = s.kind == NavShape::Kind::Capsule ? s.halfHeight : 0.0f;
    // A flat facet cuts inside the circle by the cosine of half its angle, pi/16 around and pi/32
    // along the latitude. Dividing by both pushes the facets out: a radius of 0.5 becomes about
    // 0.512.
    const float r = s.radius / std::cos(float(std::numbers::pi) / kSlices) /
                    std::cos(float(std::numbers::pi) / (4 * kStacks));
    std::vector<int> rings;
    for (int k = 0; k <= 2 * kStacks + 1; ++k) {
        // Latitude from the bottom pole to the top one; the equator ring appears on both halves.
        const int half = k <= kStacks ? 0 : 1;
        // k = 8 and k = 9 both give latitude 0, one ring lowered by `straight` and the other
        // raised by it. The band between them is the capsule's cylindrical wall; for a sphere the
        // two rings coincide.
        const float lat = float(std::numbers::pi) * (float(k - half) / (2 * kStacks) - 0.5f);
        const float y = s.center.y + r * std::sin(lat) + (half ? straight : -straight);
        const float ringR = r * std::cos(lat);
        for (int i = 0; i < kSlices; ++i) {
            const float a = 2.0f * float(std::numbers::pi) * i / kSlices;
            rings.push_back(t.vertex(
                Vec3(s.center.x + ringR * std::cos(a), y, s.center.z + ringR * std::sin(a))));
        }
    }
    for (int k = 0; k < 2 * kStacks + 1; ++k)
        for (int i = 0; i < kSlices; ++i) {
            // The last slice joins back to the first.
            const int j = (i + 1) % kSlices;
            t.quad(rings[k * kSlices + i], rings[(k + 1) * kSlices + i],
                   rings[(k + 1) * kSlices + j], rings[k * kSlices + j]);
        }
}

// A finished tile in memory from Detour's allocator. The receiver owns it and must either give it
// to the mesh or release it with dtFree(). Null data means that nothing in the tile is walkable.
struct TileResult {
    unsigned char* data = nullptr;
    int size = 0;
};

}  // namespace

// A finished mesh with what its queries need. It owns both Detour objects, and a half-filled one
// can be dropped at any point of a failed load, since Detour's free functions accept null.
struct NavMesh::State {
    dtNavMesh* nav = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    std::vector<float> levels;
    float snapTolerance = 0.0f;
    float searchLimit = 1.0f;
    float area = 0.0f;
    int polygons = 0;
    int tiles = 0;
    // Query scratch.
    mutable std::vector<dtPolyRef> corridor = std::vector<dtPolyRef>(kMaxCorridor);
    mutable std::vector<float> straight = std::vector<float>(3 * kMaxStraight);

    ~State() {
        // The query goes first because it refers to the mesh.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
    }

    // A height within the raster's step of a box top is that top.
    float snapHeight(float y) const {
        // The nearest top is either the first one not below `y` or the one just before it, which
        // holds only while `levels` is sorted. With tops at 1 and 2 and a tolerance of 0.05, 1.97
        // becomes 2 and 1.5 stays as it is.
        const auto it = std::lower_bound(levels.begin(), levels.end(), y);
        float best = y, bestD = snapTolerance;
        if (it != levels.end() && *it - y <= bestD) best = *it, bestD = *it - y;
        if (it != levels.begin() && y - *(it - 1) <= bestD) best = *(it - 1);
        return best;
    }

    // Nearest polygon and point; the search box grows until nothing outside it can be nearer.
    bool nearest(const Vec3& p, dtPolyRef& ref, Vec3& out) const {
        if (!(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))) return false;
        const float centre[3] = {p.x, p.y, p.z};
        // A box of half size h surely covers only the ball of radius h. A point found in its
        // corner at distance 1.4 with h = 1 could be beaten by one at 1.2 outside the box, so the
        // box doubles and the search repeats.
        for (float h = 1.0f;; h *= 2.0f) {
            const float extents[3] = {h, h, h};
            float q[3];
            ref = 0;
            query->findNearestPoly(centre, extents, &filter, &ref, q);
            if (ref) {
                out = Vec3(q[0], snapHeight(q[1]), q[2]);
                if (glm::distance(out, p) <= h) return true;
            }
            // Past the search limit the last answer stands, even if it is that nothing was found.
            if (h > searchLimit) return ref != 0;
        }
    }
};

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

namespace {

/// A cell count for a message, whatever its size ("1200", "2e+32").
std::string cellCount(double cells) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", std::floor(cells));
    return text;
}

// Converts metres to Recast's units: cells on the plane, height steps upwards. Headroom and radius
// round up and climb rounds down, so rounding never lets an agent through where it does not fit,
// beyond the 1e-3 tolerance. That tolerance absorbs float error: 1.8 / 0.05 may come out just
// above 36, and a plain ceil would make it 37.
rcConfig baseConfig(const NavBakeSettings& s, const Triangles& t) {
    rcConfig c{};
    c.cs = s.cellSize;
    // Height steps fine enough for the climb, few enough for the span's height field.
    c.ch = std::max(s.cellSize * 0.5f, (t.hi.y - t.lo.y + 4 * s.cellSize) / 4000.0f);
    c.walkableSlopeAngle = s.maxSlopeDegrees;
    c.walkableHeight = std::max(3, int(std::ceil(s.agentHeight / c.ch - 1e-3f)));
    c.walkableClimb = int(std::floor(s.maxClimb / c.ch + 1e-3f));
    c.walkableRadius = int(std::ceil(s.agentRadius / c.cs - 1e-3f));
    c.maxEdgeLen = int(12.0f / c.cs);
    c.maxSimplificationError = 0.5f;
    // Counted in cells: isolated regions under 64 cells are dropped, which is 0.64 square metres
    // at a cell size of 0.1.
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = 6;
    c.detailSampleDist = 6.0f * c.cs;
    c.detailSampleMaxError = c.ch;
    // Heights on whole steps from the bottom so that round tops stay round.
    c.bmin[0] = t.lo.x - c.cs;
    // Rounded down to a whole step, then one step lower. With steps of 0.05 and a lowest point of
    // 0.12, the field starts at 0.05. On the plane the bounds get a margin of one cell instead.
    c.bmin[1] = std::floor(t.lo.y / c.ch) * c.ch - c.ch;
    c.bmin[2] = t.lo.z - c.cs;
    c.bmax[0] = t.hi.x + c.cs;
    c.bmax[1] = t.hi.y + c.ch;
    c.bmax[2] = t.hi.z + c.cs;
    return c;
}

// One tile of Detour data over cfg's bounds (border included). Empty when nothing is walkable.
bool buildTile(rcContext& ctx, const Triangles& t, const std::vector<unsigned char>& areas,
               rcConfig cfg, int tx, int tz, const NavBakeSettings& s, TileResult& out,
               std::string& error) {
    // A border marks one tile of several, whose size is fixed: 320 cells with a border of 6 give a
    // field 332 wide. A lone tile has no border and takes its size from the bounds.
    if (cfg.borderSize > 0)
        cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    else
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    const int ntris = int(t.tris.size() / 3), nverts = int(t.verts.size() / 3);
    // Returns false so that each step can record its error and leave in one statement.
    const auto failed = [&](const char* step) {
        error = std::string("the walkable area could not be built (") + step + ")";
        return false;
    };
    // Frees the intermediate results on each way out of the function, early failures included.
    struct Owned {
        rcHeightfield* hf = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* cset = rcAllocContourSet();
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        ~Owned() {
            rcFreeHeightField(hf);
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(cset);
            rcFreePolyMesh(pmesh);
            rcFreePolyMeshDetail(dmesh);
        }
    } m;
    if (!m.hf || !m.chf || !m.cset || !m.pmesh || !m.dmesh) return failed("out of memory");
    if (!rcCreateHeightfield(&ctx, *m.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch))
        return failed("height field");
    if (!rcRasterizeTriangles(&ctx, t.verts.data(), nverts, t.tris.data(), areas.data(), ntris,
                              *m.hf, cfg.walkableClimb))
        return failed("rasterising");
    // The order of the filters matters. This one makes low obstacles walkable again when they can
    // be stepped onto, and the next two take away ledges and places without headroom. Run last, it
    // could restore spans they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *m.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *m.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *m.hf);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *m.hf, *m.chf))
        return failed("compact height field");
    // The compact field replaces this one, so its memory is released before the later steps
    // allocate theirs. The pointer must be cleared, or the destructor would free it a second time.
    rcFreeHeightField(m.hf);
    m.hf = nullptr;
    // Shrinks the walkable area by the agent's radius before regions are formed. From here on the
    // agent can be treated as a point, which is why queries take no radius.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *m.chf)) return failed("erosion");
    // rcBuildRegions() grows its regions from this field, so it has to exist first.
    if (!rcBuildDistanceField(&ctx, *m.chf)) return failed("distance field");
    if (!rcBuildRegions(&ctx, *m.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return failed("regions");
    if (!rcBuildContours(&ctx, *m.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *m.cset))
        return failed("contours");
    if (!rcBuildPolyMesh(&ctx, *m.cset, cfg.maxVertsPerPoly, *m.pmesh)) return failed("polygons");
    if (!rcBuildPolyMeshDetail(&ctx, *m.pmesh, *m.chf, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *m.dmesh))
        return failed("detail mesh");
    // An empty tile is a success: `out` keeps its null data and the caller skips it.
    if (m.pmesh->npolys == 0) return true;
    // Detour stores vertex indices in 16 bits and would refuse the tile as well, but without
    // saying why.
    if (m.pmesh->nverts >= 0xffff) return failed("too many vertices in a tile; use smaller tiles");
    // The default query filter accepts only polygons with some flag set. Left at zero, they would
    // be invisible to every query.
    for (int i = 0; i < m.pmesh->npolys; ++i)
        m.pmesh->flags[i] = 1;
    dtNavMeshCreateParams p{};
    p.verts = m.pmesh->verts;
    p.vertCount = m.pmesh->nverts;
    p.polys = m.pmesh->polys;
    p.polyAreas = m.pmesh->areas;
    p.polyFlags = m.pmesh->flags;
    p.polyCount = m.pmesh->npolys;
    p.nvp = m.pmesh->nvp;
    p.detailMeshes = m.dmesh->meshes;
    p.detailVerts = m.dmesh->verts;
    p.detailVertsCount = m.dmesh->nverts;
    p.detailTris = m.dmesh->tris;
    p.detailTriCount = m.dmesh->ntris;
    // These three are in metres, unlike their namesakes in `cfg`, which count cells and steps.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    // Detour calls the second tile axis y; it runs along world z.
    p.tileX = tx;
    p.tileY = tz;
    rcVcopy(p.bmin, m.pmesh->bmin);
    rcVcopy(p.bmax, m.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    if (!dtCreateNavMeshData(&p, &out.data, &out.size)) return failed("tile data");
    return true;
}

// Shoelace sum on the xz plane, so a slope counts with its projected area. The sign depends on the
// winding and is dropped. A square with sides of 2 sums to 8, and half of that is 4.
float polygonArea(const dtMeshTile& tile, const dtPoly& poly) {
    float area = 0;
    for (int i = 0; i < poly.vertCount; ++i) {
        const float* a = &tile.verts[3 * poly.verts[i]];
        const float* b = &tile.verts[3 * poly.verts[(i + 1) % poly.vertCount]];
        area += a[0] * b[2] - b[0] * a[2];
    }
    return std::abs(area) * 0.5f;
}

}  // namespace

bool NavMesh::bake(std::span<const NavShape> shapes, const NavBakeSettings& settings) {
    const LoadStages::Scope stage("navigation bake");
    // Cleared before any check, so a failed bake leaves no mesh behind, only error_. The settings
    // stay either way, and isWalkable() later reads the climb from them.
    state_.reset();
    error_.clear();
    settings_ = settings;
    if (!settings.check(error_)) return false;
    if (shapes.empty()) return error_ = "no shapes to bake", false;
    Triangles t;
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (!shapes[i].valid())
            return error_ = "shape " + std::to_string(i) + " has a bad size or transform", false;
        if (shapes[i].kind == NavShape::Kind::Box)
            addBox(t, shapes[i], settings.cellSize * 0.01f);
        else
            addRound(t, shapes[i]);
    }
    // snapHeight() searches this list by halves and needs it sorted; boxes of equal height leave
    // one entry.
    std::sort(t.levels.begin(), t.levels.end());
    t.levels.erase(std::unique(t.levels.begin(), t.levels.end()), t.levels.end());

    const rcConfig base = baseConfig(settings, t);
    // Counted in doubles before anything is cast to an int: shapes far out (1e30) give counts
    // no int holds.
    const double cellsX = (double(base.bmax[0]) - base.bmin[0]) / base.cs + 0.5;
    // The added half mirrors the rounding in rcCalcGridSize(), so the count tested is the one it
    // will produce.
    const double cellsZ = (double(base.bmax[2]) - base.bmin[2]) / base.cs + 0.5;
    // Written as a negated comparison so that NaN is refused too.
    if (!(cellsX * cellsZ <= double(settings.maxCells)))
        return error_ = "walkable area too large for the cell size (" + cellCount(cellsX) + " x " +
                        cellCount(cellsZ) + " cells)",
               false;
    int gw = 0, gh = 0;
    rcCalcGridSize(base.bmin, base.bmax, base.cs, &gw, &gh);
    // Tops lying on a height step would be rounded up a step by the rasteriser.
    for (size_t i = 1; i < t.verts.size(); i += 3)
        t.verts[i] -= base.ch * 1e-3f;
    rcContext ctx(false);
    // Zero is Recast's unwalkable area. The call below marks the triangles that are flat enough,
    // and the tiles all share the result.
    std::vector<unsigned char> areas(t.tris.size() / 3, 0);
    rcMarkWalkableTriangles(&ctx, base.walkableSlopeAngle, t.verts.data(), int(t.verts.size() / 3),
                            t.tris.data(), int(t.tris.size() / 3), areas.data());

    rcConfig cfg = base;
    // At least 16 cells, however small the tile size asked for. A size of 32 with cells of 0.1
    // gives 320, and levels up to 480 cells each way are then baked as a single tile.
    const int tileCells = std::max(16, int(std::lround(settings.tileSize / base.cs)));
    const bool single = gw <= tileCells * 3 / 2 && gh <= tileCells * 3 / 2;
    cfg.tileSize = single ? std::max(gw, gh) : tileCells;
    // Each tile also rasterises a rim of its neighbours. It is wider than the agent's radius, so
    // erosion near the seam sees obstacles on the far side and adjoining tiles agree on the edge.
    cfg.borderSize = single ? 0 : cfg.walkableRadius + 3;
    // Rounded up, so that the last tile may be partly empty: 700 cells in tiles of 320 need 3.
    const int tw = single ? 1 : (gw + tileCells - 1) / tileCells;
    const int th = single ? 1 : (gh + tileCells - 1) / tileCells;
    int tileBits = 0;
    // The smallest power of two that holds all tiles: 3 x 4 = 12 tiles take 4 bits, giving 16
    // slots.
    while ((1 << tileBits) < tw * th)
        ++tileBits;
    // At 14 bits only 8 are left for polygons, which is 256 per tile.
    if (tileBits > 14) return error_ = "too many tiles; use larger tiles", false;

    auto state = std::make_unique<State>();
    state->nav = dtAllocNavMesh();
    state->query = dtAllocNavMeshQuery();
    if (!state->nav || !state->query) return error_ = "out of memory", false;
    dtNavMeshParams params{};
    // Detour places tiles from this origin, so it must be the corner from which the loop below
    // measures them.
    rcVcopy(params.orig, base.bmin);
    params.tileWidth = cfg.tileSize * cfg.cs;
    params.tileHeight = cfg.tileSize * cfg.cs;
    params.maxTiles = 1 << tileBits;
    // Tile and polygon numbers share 22 bits of a 32-bit reference. The other 10 are the least
    // Detour accepts for the salt that tells reused slots apart. With 4 tile bits, a tile may have
    // 2^18 polygons.
    params.maxPolys = 1 << (22 - tileBits);
    if (dtStatusFailed(state->nav->init(&params))) return error_ = "navigation mesh init", false;
    const float tileMetres = cfg.tileSize * cfg.cs, border = cfg.borderSize * cfg.cs;
    for (int z = 0; z < th; ++z) {
        for (int x = 0; x < tw; ++x) {
            rcConfig tc = cfg;
            // Bounds include the border: with tiles of 32 and a border of 0.6, tile 1 spans 31.4
            // to 64.6 from the origin. A single tile keeps the level's own bounds, since its
            // nominal square can reach beyond them.
            tc.bmin[0] = base.bmin[0] + x * tileMetres - border;
            tc.bmin[2] = base.bmin[2] + z * tileMetres - border;
            tc.bmax[0] = single ? base.bmax[0] : base.bmin[0] + (x + 1) * tileMetres + border;
            tc.bmax[2] = single ? base.bmax[2] : base.bmin[2] + (z + 1) * tileMetres + border;
            TileResult tile;
            if (!buildTile(ctx, t, areas, tc, x, z, settings, tile, error_)) return false;
            // Nothing to stand on here; the mesh simply has no tile at this place.
            if (!tile.data) continue;
            // With DT_TILE_FREE_DATA the mesh owns the data once it has accepted it. After a
            // refusal it is still ours, hence the dtFree() below.
            if (dtStatusFailed(
                    state->nav->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(tile.data);
                return error_ = "navigation mesh tile", false;
            }
        }
    }
    if (dtStatusFailed(state->query->init(state->nav, kMaxNodes)))
        return error_ = "navigation query init", false;
    // The const reference is needed: the getTile() overload for a non-const dtNavMesh is private.
    const dtNavMesh& nav = *state->nav;
    for (int i = 0; i < nav.getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav.getTile(i);
        // A slot without a header is unused.
        if (!tile || !tile->header) continue;
        ++state->tiles;
        state->polygons += tile->header->polyCount;
        for (int p = 0; p < tile->header->polyCount; ++p)
            if (tile->polys[p].getType() == DT_POLYTYPE_GROUND)
                state->area += polygonArea(*tile, tile->polys[p]);
    }
    state->levels = std::move(t.levels);
    // One height step, the most the raster shifts a top, with a little extra for float error.
    state->snapTolerance = base.ch * 1.01f;
    // The diagonal of the geometry's bounds plus one. nearest() gives up after its box has
    // outgrown this.
    state->searchLimit = glm::length(t.hi - t.lo) + 1.0f;
    state_ = std::move(state);
    return true;
}

namespace {

// "TNAV" and the layout's version; Detour's own tile version is checked per tile.
constexpr uint32_t kBytesMagic = 0x56414e54u;
// toBytes() and fromBytes() must agree on the order and type of each field; a change to either
// needs a new number here, so that older data is refused rather than misread.
constexpr uint32_t kBytesVersion = 1;

// Appends values as they lie in memory, so the format follows the byte order and struct layout of
// the machine. Only plain types without pointers may go through put().
struct ByteWriter {
    std::vector<uint8_t>& out;
    template <class T>
    void put(const T& v) {
        const auto* b = reinterpret_cast<const uint8_t*>(&v);
        out.insert(out.end(), b, b + sizeof v);
    }
    void put(const unsigned char* data, size_t n) { out.insert(out.end(), data, data + n); }
};

// Reads values back in the order they were written. `at` never passes the end of the input, which
// keeps the subtraction in get() from wrapping; code that advances it directly must check the
// remaining size first.
struct ByteReader {
    std::span<const uint8_t> in;
    size_t at = 0;
    template <class T>
    bool get(T& v) {
        // Too few bytes left: neither `v` nor the position changes.
        if (in.size() - at < sizeof v) return false;
        std::memcpy(&v, in.data() + at, sizeof v);
        at += sizeof v;
        return true;
    }
};

}  // namespace

std::vector<uint8_t> NavMesh::toBytes() const {
    std::vector<uint8_t> out;
    // An unbaked mesh gives no bytes at all. The settings are not stored, so the caller has to
    // supply them again to fromBytes().
    if (!state_) return out;
    ByteWriter w{out};
    const dtNavMesh& nav = *state_->nav;
    const dtNavMeshParams& params = *nav.getParams();
    w.put(kBytesMagic);
    w.put(kBytesVersion);
    w.put(params);
    w.put(state_->snapTolerance);
    w.put(state_->searchLimit);
    w.put(state_->area);
    w.put(state_->polygons);
    w.put(static_cast<uint32_t>(state_->levels.size()));
    for (float l : state_->levels)
        w.put(l);
    // In slot order, which is the order the bake added them in: read back into a fresh mesh,
    // each tile gets its slot, and so its polygons their references, again.
    w.put(static_cast<uint32_t>(state_->tiles));
    for (int i = 0; i < nav.getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav.getTile(i);
        if (!tile || !tile->header) continue;
        w.put(static_cast<uint32_t>(tile->dataSize));
        w.put(tile->data, static_cast<size_t>(tile->dataSize));
    }
    return out;
}

// Rebuilds a mesh from toBytes() output. Each value is checked before it is used for a size or
// passed to Detour, and state_ is set only at the end, so a refusal leaves the object unbaked with
// the reason in error_.
bool NavMesh::fromBytes(std::span<const uint8_t> bytes, const NavBakeSettings& settings) {
    state_.reset();
    error_.clear();
    settings_ = settings;
    const auto bad = [this](const std::string& what) {
        error_ = what;
        return false;
    };
    if (!settings.check(error_)) return false;
    ByteReader r{bytes};
    uint32_t magic = 0, version = 0, levelCount = 0, tileCount = 0;
    dtNavMeshParams params{};
    auto state = std::make_unique<State>();
    if (!r.get(magic) || !r.get(version) || magic != kBytesMagic || version != kBytesVersion)
        return bad("not a navigation mesh of this version");
    if (!r.get(params) || !r.get(state->snapTolerance) || !r.get(state->searchLimit) ||
        !r.get(state->area) || !r.get(state->polygons) || !r.get(levelCount))
        return bad("the mesh's header is cut short");
    // The `!(x > 0)` form also catches NaN. The upper limits match what bake() can write: 14 bits
    // of tiles, and 22 bits of polygons when there is a single tile.
    if (!std::isfinite(params.orig[0]) || !std::isfinite(params.orig[1]) ||
        !std::isfinite(params.orig[2]) || !(params.tileWidth > 0) || !(params.tileHeight > 0) ||
        !std::isfinite(params.tileWidth) || !std::isfinite(params.tileHeight) ||
        params.maxTiles < 1 || params.maxTiles > (1 << 14) || params.maxPolys < 1 ||
        params.maxPolys > (1 << 22))
        return bad("the mesh's layout is out of range");
    if (!(state->snapTolerance > 0) || !std::isfinite(state->snapTolerance) ||
        !(state->searchLimit > 0) || !std::isfinite(state->searchLimit) || !(state->area >= 0) ||
        !std::isfinite(state->area) || state->polygons < 0)
        return bad("the mesh's figures are out of range");
    // Compared with the bytes left before the list is resized, so a wrong count cannot cause a
    // huge allocation. With 10 bytes left, at most 2 heights are accepted.
    if (levelCount > (bytes.size() - r.at) / sizeof(float))
        return bad("the mesh's heights are cut short");
    state->levels.resize(levelCount);
    for (float& l : state->levels)
        if (!r.get(l) || !std::isfinite(l)) return bad("the mesh's heights are not finite");
    // The binary search in snapHeight() depends on this order.
    if (!std::is_sorted(state->levels.begin(), state->levels.end()))
        return bad("the mesh's heights are out of order");
    if (!r.get(tileCount) || tileCount > static_cast<uint32_t>(params.maxTiles))
        return bad("the mesh's tile count is out of range");
    state->nav = dtAllocNavMesh();
    state->query = dtAllocNavMeshQuery();
    if (!state->nav || !state->query) return bad("out of memory");
    if (dtStatusFailed(state->nav->init(&params))) return bad("the mesh's layout is refused");
    int polygons = 0;
    for (uint32_t i = 0; i < tileCount; ++i) {
        uint32_t size = 0;
        if (!r.get(size) || size > bytes.size() - r.at)
            return bad("tile " + std::to_string(i) + " is cut short");
        // Checked in its own aligned copy, the one Detour keeps.
        auto* data = static_cast<unsigned char*>(dtAlloc(size ? size : 1, DT_ALLOC_PERM));
        if (!data) return bad("out of memory");
        std::memcpy(data, bytes.data() + r.at, size);
        r.at += size;
        std::string problem;
        // Has to come before addTile(), which follows the counts in the data without checking them
        // against its size. Until the mesh accepts the block it belongs to this function, so both
        // refusals free it.
        if (!checkNavTile(data, static_cast<int>(size), params.maxPolys, problem)) {
            dtFree(data);
            return bad("tile " + std::to_string(i) + ": " + problem);
        }
        if (dtStatusFailed(
                state->nav->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return bad("tile " + std::to_string(i) + " is refused (a place taken twice)");
        }
        // The block can still be read here because the mesh keeps it instead of copying it.
        polygons += reinterpret_cast<const dtMeshHeader*>(data)->polyCount;
    }
    if (r.at != bytes.size()) return bad("bytes follow the last tile");
    // The stored total was written apart from the tiles, so a mismatch shows that the two do not
    // belong together.
    if (polygons != state->polygons) return bad("the polygon count does not match the tiles'");
    if (dtStatusFailed(state->query->init(state->nav, kMaxNodes)))
        return bad("navigation query init");
    state->tiles = static_cast<int>(tileCount);
    state_ = std::move(state);
    return true;
}

bool NavMesh::baked() const {
    return state_ != nullptr;
}

bool NavMesh::nearestPoint(const Vec3& p, Vec3& out) const {
    dtPolyRef ref = 0;
    return state_ && state_->nearest(p, ref, out);
}

bool NavMesh::isWalkable(const Vec3& p) const {
    if (!state_ || !(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))) return false;
    const float centre[3] = {p.x, p.y, p.z};
    // The height step is added because the mesh surface may lie that far from the true one. With a
    // climb of 0.3 and steps of 0.05, this comes to about 0.35.
    const float climb = settings_.maxClimb + state_->snapTolerance;
    const float extents[3] = {0.01f, climb, 0.01f};
    dtPolyRef ref = 0;
    float q[3];
    bool over = false;
    // The search box is a thin column, yet it can still touch a polygon beside the point. `over`
    // is set only when the point lies within the polygon seen from above.
    state_->query->findNearestPoly(centre, extents, &state_->filter, &ref, q, &over);
    return ref && over && std::abs(state_->snapHeight(q[1]) - p.y) <= climb;
}

// Returns true for a partial path as well, with `complete` left false. It returns false only when
// there is no mesh or an end has no polygon near it.
bool NavMesh::findPath(const Vec3& from, const Vec3& to, NavPath& path) const {
    path.corners.clear();
    path.length = 0.0f;
    path.complete = false;
    if (!state_) return false;
    const State& st = *state_;
    dtPolyRef startRef = 0, goalRef = 0;
    Vec3 start, goal;
    if (!st.nearest(from, startRef, start) || !st.nearest(to, goalRef, goal)) return false;
    const float s[3] = {start.x, start.y, start.z};
    float g[3] = {goal.x, goal.y, goal.z};
    int count = 0;
    st.query->findPath(startRef, goalRef, s, g, &st.filter, st.corridor.data(), &count,
                       kMaxCorridor);
    // Falls back to the start polygon alone, so that the corridor has a last entry to read below.
    if (count == 0) st.corridor[0] = startRef, count = 1;
    path.complete = st.corridor[count - 1] == goalRef;
    if (!path.complete) {
        // The goal cannot be reached, so the search went over every polygon that can: end at
        // the point of those nearest to the goal, then find the way there.
        const dtNodePool& nodes = *st.query->getNodePool();
        dtPolyRef best = st.corridor[count - 1];
        float bestPoint[3], bestD = std::numeric_limits<float>::infinity();
        st.query->closestPointOnPoly(best, g, bestPoint, nullptr);
        // Detour numbers nodes from 1; index 0 stands for none.
        for (int i = 1; i <= nodes.getNodeCount(); ++i) {
            const dtNode* node = nodes.getNodeAtIdx(unsigned(i));
            float q[3];
            if (!node->id || dtStatusFailed(st.query->closestPointOnPoly(node->id, g, q, nullptr)))
                continue;
            const float d = rcVdistSqr(q, g);
            if (d < bestD) bestD = d, best = node->id, rcVcopy(bestPoint, q);
        }
        // The reachable point replaces the goal for the second search and for the straight path.
        // `goal` itself keeps the unreachable point and is not used again.
        rcVcopy(g, bestPoint);
        st.query->findPath(startRef, best, s, g, &st.filter, st.corridor.data(), &count,
                           kMaxCorridor);
        if (count == 0) st.corridor[0] = startRef, count = 1;
    }
    int n = 0;
    // Pulls the path taut through the corridor, leaving its two ends and the points where it
    // bends.
    st.query->findStraightPath(s, g, st.corridor.data(), count, st.straight.data(), nullptr,
                               nullptr, &n, kMaxStraight);
    for (int i = 0; i < n; ++i) {
        const float* v = &st.straight[3 * i];
        path.corners.push_back(Vec3(v[0], st.snapHeight(v[1]), v[2]));
    }
    if (path.corners.empty()) path.corners.push_back(start);
    // Puts back the exact goal from nearest(). On a partial path the last corner is the reachable
    // point and must stay.
    if (path.complete) path.corners.back() = goal;
    // An end that sits on a corner would repeat a point.
    path.corners.erase(std::unique(path.corners.begin(), path.corners.end()), path.corners.end());
    // Keeps the result at two points or more: a start equal to the goal gives the point twice and
    // length 0.
    if (path.corners.size() == 1) path.corners.push_back(path.corners.back());
    for (size_t i = 1; i < path.corners.size(); ++i)
        path.length += glm::distance(path.corners[i - 1], path.corners[i]);
    return true;
}

bool NavMesh::raycast(const Vec3& from, const Vec3& to, Vec3* hit) const {
    if (hit) *hit = from;
    if (!state_ || !isWalkable(from)) return false;
    const State& st = *state_;
    dtPolyRef ref = 0;
    Vec3 start;
    if (!st.nearest(from, ref, start)) return false;
    // Both ends take the height of the start, since Detour casts the ray in the xz plane and finds
    // its way over slopes by polygon.
    const float a[3] = {from.x, start.y, from.z}, b[3] = {to.x, start.y, to.z};
    float t = 0, normal[3];
    int count = 0;
    st.query->raycast(ref, a, b, &st.filter, &t, normal, st.corridor.data(), &count, kMaxCorridor);
    // Detour sets `t` to a huge value when no wall is hit, and otherwise to the fraction covered.
    // Over 10 units, 0.4 puts the hit at 4, while the clamp below turns the huge value into the
    // end point.
    const bool reached = t > 1.0f;
    if (hit) {
        const float f = std::min(t, 1.0f);
        float p[3] = {a[0] + (b[0] - a[0]) * f, start.y, a[2] + (b[2] - a[2]) * f};
        float y = p[1];
        // The height comes from the last polygon the ray entered. If that has none at this point,
        // the start's height remains.
        if (count > 0 && dtStatusSucceed(st.query->getPolyHeight(st.corridor[count - 1], p, &y)))
            p[1] = st.snapHeight(y);
        *hit = Vec3(p[0], p[1], p[2]);
    }
    return reached;
}

float NavMesh::walkableArea() const {
    return state_ ? state_->area : 0.0f;
}
int NavMesh::polygonCount() const {
    return state_ ? state_->polygons : 0;
}
int NavMesh::tileCount() const {
    return state_ ? state_->tiles : 0;
}

}  // namespace engine
