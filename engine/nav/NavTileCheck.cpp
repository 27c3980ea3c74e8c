/*
 * Checks the raw bytes of a Detour tile before they are used as one. The checks run from the
 * header to the total size and then to the contents, and each stage relies on the ones before it:
 * the counts must be sane before sizes are worked out from them, and the size must match before
 * any array is read. The first mismatch ends the check with its text in the caller's error string;
 * on success that string is left as it was.
 */
#include "engine/nav/NavTileCheck.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

uint64_t align4(uint64_t n) {
    // Rounds up to a multiple of four, as Detour pads each section of a tile: 5 becomes 8, and 8
    // stays 8.
    return (n + 3) & ~uint64_t(3);
}

bool finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

bool fail(std::string& error, const std::string& what) {
    error = what;
    return false;
}

}  // namespace

bool checkNavTile(const unsigned char* data, int size, int maxPolys, std::string& error) {
    if (!data || size < static_cast<int>(sizeof(dtMeshHeader)))
        return fail(error, "a tile is shorter than its header");
    // Copied out so that the header's fields can be read whatever the alignment of data. The
    // arrays further down are read in place.
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return fail(error, "a tile is not of this navigation mesh version");
    // The cap of 4194304 keeps later int products such as 3 * vertCount (at most 12582912) from
    // overflowing, and the 64-bit sizes far from wrapping.
    constexpr int kMaxCount = 1 << 22;
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    for (int c : counts)
        if (c < 0 || c > kMaxCount) return fail(error, "a tile's counts are out of range");
    if (h.polyCount > maxPolys) return fail(error, "a tile has more polygons than the mesh allows");
    // The baked mesh has no off-mesh links, and Detour writes the first link past the end
    // of a tile without room for one.
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount || h.maxLinkCount < 1)
        return fail(error, "a tile's links are not those of a bake");
    // The loop over polygons uses one index for both arrays, so their lengths must agree.
    if (h.detailMeshCount != h.polyCount)
        return fail(error, "a tile's detail meshes do not match its polygons");
    if (!finite(h.bmin, 3) || !finite(h.bmax, 3) || !std::isfinite(h.walkableHeight) ||
        !std::isfinite(h.walkableRadius) || !std::isfinite(h.walkableClimb) ||
        !std::isfinite(h.bvQuantFactor))
        return fail(error, "a tile's header holds numbers that are not finite");
    // Sections are listed in the order Detour lays them out, which the pointer steps below must
    // repeat. As the sum has to equal size exactly, each pointer then starts a section that lies
    // wholly inside data.
    const uint64_t headerBytes = align4(sizeof(dtMeshHeader));
    const uint64_t vertBytes = align4(sizeof(float) * 3 * uint64_t(h.vertCount));
    const uint64_t polyBytes = align4(sizeof(dtPoly) * uint64_t(h.polyCount));
    const uint64_t linkBytes = align4(sizeof(dtLink) * uint64_t(h.maxLinkCount));
    const uint64_t detailMeshBytes = align4(sizeof(dtPolyDetail) * uint64_t(h.detailMeshCount));
    const uint64_t detailVertBytes = align4(sizeof(float) * 3 * uint64_t(h.detailVertCount));
    const uint64_t detailTriBytes = align4(sizeof(unsigned char) * 4 * uint64_t(h.detailTriCount));
    const uint64_t bvBytes = align4(sizeof(dtBVNode) * uint64_t(h.bvNodeCount));
    const uint64_t total = headerBytes + vertBytes + polyBytes + linkBytes + detailMeshBytes +
                           detailVertBytes + detailTriBytes + bvBytes;
    if (total != static_cast<uint64_t>(size))
        return fail(error, "a tile's size does not match its counts");

    const unsigned char* p = data + headerBytes;
    const auto* verts = reinterpret_cast<const float*>(p);
    p += vertBytes;
    const auto* polys = reinterpret_cast<const dtPoly*>(p);
    // The links are stepped over unread, because Detour builds that list itself when the tile is
    // added.
    p += polyBytes + linkBytes;
    const auto* details = reinterpret_cast<const dtPolyDetail*>(p);
    p += detailMeshBytes;
    const auto* detailVerts = reinterpret_cast<const float*>(p);
    p += detailVertBytes;
    const unsigned char* detailTris = p;
    p += detailTriBytes;
    const auto* nodes = reinterpret_cast<const dtBVNode*>(p);

    if (!finite(verts, 3 * h.vertCount) || !finite(detailVerts, 3 * h.detailVertCount))
        return fail(error, "a tile's vertices are not finite");
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& poly = polys[i];
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON ||
            poly.getType() != DT_POLYTYPE_GROUND)
            return fail(error, "polygon " + std::to_string(i) + " of a tile is malformed");
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount)
                return fail(error, "polygon " + std::to_string(i) + " names a missing vertex");
            const unsigned short n = poly.neis[j];
            // An edge value of 0 means no neighbour, and n otherwise means polygon n - 1: with 10
            // polygons, 10 passes and 11 fails. Values with DT_EXT_LINK set mark a tile border and
            // hold no polygon index.
            if (!(n & DT_EXT_LINK) && n != 0 && n - 1 >= h.polyCount)
                return fail(error, "polygon " + std::to_string(i) + " names a missing neighbour");
        }
        const dtPolyDetail& d = details[i];
        // Widened to 64 bits before adding, so a base near the top of 32 bits cannot wrap round to
        // a small sum and pass.
        if (uint64_t(d.vertBase) + d.vertCount > uint64_t(h.detailVertCount) ||
            uint64_t(d.triBase) + d.triCount > uint64_t(h.detailTriCount))
            return fail(error, "the detail mesh of polygon " + std::to_string(i) +
                                   " reaches past the tile's");
        // A detail triangle takes four bytes, three corner indices and then flags, so only the
        // first three are checked. Indices below poly.vertCount mean the polygon's own corners and
        // the rest its detail vertices: with 6 corners and 2 detail vertices, 0 to 7 are allowed.
        for (unsigned t = 0; t < d.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (detailTris[4 * (size_t(d.triBase) + t) + size_t(k)] >=
                    poly.vertCount + d.vertCount)
                    return fail(error, "the detail mesh of polygon " + std::to_string(i) +
                                           " names a missing vertex");
    }
    for (int i = 0; i < h.bvNodeCount; ++i) {
        // A leaf holds a polygon index from 0 up. A negative value is an inner node's escape
        // offset, the number of nodes to skip when its box is missed: in a tree of 7 nodes, -7
        // passes and -8 fails.
        const int at = nodes[i].i;
        if (at >= 0 ? at >= h.polyCount : (at < -h.bvNodeCount))
            return fail(error, "node " + std::to_string(i) + " of a tile's tree is out of range");
    }
    return true;
}

}  // namespace engine
