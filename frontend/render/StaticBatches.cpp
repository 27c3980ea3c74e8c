/*
 * Merges renderers that have stopped changing into shared world-space meshes, one per material and
 * square region of the x-z plane. Each frame update compares every renderer with what its Member
 * remembers, moves it between loose_ and the batches through join and leave, and then rebuilds the
 * batches listed in dirty_. A Member holds indices into batches_ and a Batch holds renderer
 * pointers, so join and leave have to keep both sides in step. scratch_, materials_ and remap_ are
 * work buffers shared by the methods, valid only until the next one refills them.
 */
#include "frontend/render/StaticBatches.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "frontend/render/PrimitiveMeshBuilder.h"

using engine::Mat3;
using engine::Mat4;
using engine::PrimitiveShape;
using engine::Vec3;

namespace {

// Caps the cuts along one axis, so a huge face with a small cell size cannot blow up the vertex
// count.
constexpr int kMaxCells = 64;

bool opaque(const engine::Material& m) {
    return m.color().a >= 0.999f;
}

}  // namespace

StaticBatches::StaticBatches(const engine::Material& fallback, float cellSize)
    : fallback_(fallback), cellSize_(cellSize) {
    members_.reserve(512);
    loose_.reserve(512);
    // shapes_ is indexed by the enum's value, so the shapes are built in order from 0 up to Plane.
    for (int s = 0; s <= static_cast<int>(PrimitiveShape::Plane); ++s)
        shapes_.push_back(PrimitiveMeshBuilder::build(static_cast<PrimitiveShape>(s)));
}

// A model counts as a box here; shapeMatrix stretches that box over the model's local bounds.
PrimitiveShape StaticBatches::drawnShape(const engine::MeshRenderer& r) {
    return r.model() ? PrimitiveShape::Box : r.shape();
}

// For a unit box centred on the origin, the translation and scale land it on the bounds: with x
// from 2 to 6 the center is 4 and the size 4, so the box's 0.5 side goes to 4 + 0.5 * 4 = 6.
Mat4 StaticBatches::shapeMatrix(const engine::MeshRenderer& r) {
    const Mat4& model = r.transform().localToWorld();
    if (!r.model()) return model;
    const engine::BoundingBox local = r.localBounds();
    return glm::scale(glm::translate(model, local.center()), local.size());
}

// Leaves each renderer either in at least one batch or in loose_, not both. Batches are rebuilt
// last, when all joining and leaving is done, so one touched by many renderers is rebuilt once per
// call.
void StaticBatches::update(std::span<engine::MeshRenderer* const> renderers) {
    ++frame_;
    loose_.clear();
    size_t seen = 0;
    for (engine::MeshRenderer* r : renderers) {
        if (!r) continue;
        // Compared with the size of members_ below to find out whether a renderer has gone, which
        // relies on the list naming each renderer once.
        ++seen;
        auto [it, fresh] = members_.try_emplace(r);
        Member& m = it->second;
        const uint64_t object = r->object().creationIndex();
        // The same address may come back as another renderer once the first is gone.
        if (!fresh && m.object != object) {
            // Takes the old renderer's pointer out of its batches before the entry is reused.
            // Setting fresh also keeps the newcomer from being treated as a merged renderer that
            // moved.
            leave(r, m);
            fresh = true;
        }
        const uint32_t version = r->transform().version();
        // A null material from here on means that the model draws with its own materials;
        // renderers without a model always get one, if only the fallback.
        const engine::Model* model = r->model().get();
        // A model without a material of the renderer's draws with its own.
        const engine::Material* material = model           ? r->replacingMaterial()
                                           : r->material() ? r->material()
                                                           : &fallback_;
        const PrimitiveShape shape = drawnShape(*r);
        const int node = r->nodeIndex();
        // A see-through material takes this branch every frame, so still stays at 0 and the
        // renderer stays loose as long as settle is above 0.
        if (fresh || m.version != version || m.material != material || m.shape != shape ||
            m.model != model || m.node != node || (material && !opaque(*material))) {
            // One that moves again after it was merged waits twice as long each time: a thing
            // that hops now and then (a blinking marker) must not rebuild its batch each hop.
            if (!fresh && !m.batches.empty()) m.settle = std::min(m.settle * 2, kMaxSettleFrames);
            leave(r, m);
            m.object = object;
            m.version = version;
            m.material = material;
            m.shape = shape;
            m.model = model;
            m.node = node;
            m.modelOpaque = true;
            // One see-through material among the model's own keeps the whole renderer loose.
            if (model && !material) {
                modelMaterials(*r, materials_);
                for (const engine::Material* mm : materials_)
                    m.modelOpaque = m.modelOpaque && opaque(*mm);
            }
            m.still = 0;
        } else if (m.still < m.settle) {
            // Counts unchanged frames up to settle. With settle at 4, a renderer that last changed
            // in frame 10 joins in frame 14; after one doubling it would wait until frame 18.
            ++m.still;
        }
        m.seen = frame_;
        // Joining comes before the loose test so that a renderer merged in this frame is not drawn
        // a second time on its own.
        if (m.batches.empty() && m.still >= m.settle && m.modelOpaque) join(r, m);
        if (m.batches.empty()) loose_.push_back(r);
    }
    // Renderers gone from the list (disabled or destroyed) are forgotten without being read.
    if (members_.size() > seen)
        for (auto it = members_.begin(); it != members_.end();) {
            if (it->second.seen != frame_) {
                // The renderer may be destroyed already; leave only compares its pointer. This has
                // to happen before the rebuild below, which does read the members of a batch.
                leave(it->first, it->second);
                it = members_.erase(it);
            } else {
                ++it;
            }
        }
    for (int b : dirty_)
        rebuild(batches_[static_cast<size_t>(b)]);
    dirty_.clear();
}

// Takes the renderer out of each of its batches and queues them for a rebuild. Without batches it
// does nothing, so it can be called for loose renderers too.
void StaticBatches::leave(const engine::MeshRenderer* r, Member& m) {
    for (int index : m.batches) {
        Batch& b = batches_[static_cast<size_t>(index)];
        // Fills the gap with the last member instead of shifting the rest; the order this upsets
        // is restored by the sort in rebuild.
        if (auto it = std::find(b.members.begin(), b.members.end(), r); it != b.members.end()) {
            *it = b.members.back();
            b.members.pop_back();
        }
        if (std::find(dirty_.begin(), dirty_.end(), index) == dirty_.end()) dirty_.push_back(index);
    }
    // An empty list is what marks the renderer as loose.
    m.batches.clear();
}

// x and z get different multipliers so that swapped regions such as (1, 2) and (2, 1) do not hash
// alike as a rule.
size_t StaticBatches::KeyHash::operator()(const Key& k) const {
    const size_t h = std::hash<const void*>()(k.material);
    return h ^ (std::hash<int>()(k.x) * 0x9E3779B1u) ^ (std::hash<int>()(k.z) * 0x85EBCA77u);
}

// Finds or creates the batch for a material and region. Emptied batches stay in batches_ and are
// used again when their key returns, so the indices stored in members and dirty_ keep their
// meaning.
int StaticBatches::batchFor(const engine::Material* material, int x, int z) {
    // The current size is the index the new batch will get; it is ignored when the key already
    // exists.
    auto [it, fresh] = batchOf_.try_emplace(Key{material, x, z}, static_cast<int>(batches_.size()));
    if (fresh) {
        batches_.emplace_back();
        batches_.back().regionX = x;
        batches_.back().regionZ = z;
        batches_.back().keyMaterial = material;
    }
    // Queued even when the batch is an old one, because the caller is about to add a member to it.
    if (std::find(dirty_.begin(), dirty_.end(), it->second) == dirty_.end())
        dirty_.push_back(it->second);
    return it->second;
}

// Picks the region by the triangle's midpoint, so a triangle belongs to exactly one. join and
// rebuild must pass the same centre, or a triangle could be looked for in a batch its renderer
// never joined.
glm::ivec2 StaticBatches::regionOf(const MeshData& mesh, size_t triangle, const Vec3& centre) {
    const Vec3 mid = (mesh.vertices[mesh.indices[triangle * 3]].position +
                      mesh.vertices[mesh.indices[triangle * 3 + 1]].position +
                      mesh.vertices[mesh.indices[triangle * 3 + 2]].position) /
                     3.0f;
    // The small pull towards the centre settles midpoints lying on a border. With regions 10 wide,
    // a midpoint at x = 10 and a centre at 5 give 9.995, so region 0 rather than 1.
    const Vec3 p = mid + (centre - mid) * 1e-3f;
    // floor, not a plain cast, which would put -3 and 3 into the same region 0.
    return {static_cast<int>(std::floor(p.x / kRegionSize)),
            static_cast<int>(std::floor(p.z / kRegionSize))};
}

// Lists each material once, for the meshes this renderer shows: those of all parts when no node is
// named, otherwise the one of its node. The list is empty when the node is not found or has no
// mesh. The renderer must have a model.
void StaticBatches::modelMaterials(const engine::MeshRenderer& r,
                                   std::vector<const engine::Material*>& out) const {
    out.clear();
    const engine::Model& model = *r.model();
    auto add = [&](int meshIndex) {
        for (const auto& prim : model.meshes()[static_cast<size_t>(meshIndex)].primitives) {
            const engine::Material* m = model.materials()[static_cast<size_t>(prim.material)].get();
            if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
        }
    };
    const int node = r.nodeIndex();
    if (r.node().empty())
        for (const auto& part : model.parts())
            add(part.mesh);
    else if (node >= 0 && model.nodes()[static_cast<size_t>(node)].mesh >= 0)
        add(model.nodes()[static_cast<size_t>(node)].mesh);
}

// Expects m.batches to be empty and the remembered material to be up to date. Batches are
// collected first and the renderer is added to each at the end.
void StaticBatches::join(const engine::MeshRenderer* r, Member& m) {
    const engine::BoundingBox& bounds = r->worldBounds();
    const Vec3 c = bounds.center();
    // Only the extent in x and z counts, since regions have no height.
    m.split = std::max(bounds.size().x, bounds.size().z) > kRegionSize;
    if (m.material) {
        materials_.assign(1, m.material);
    } else {
        modelMaterials(*r, materials_);
    }
    for (const engine::Material* material : materials_) {
        // A model's own materials each get their batches; the renderer's one stands for all.
        const engine::Material* filter = m.material ? nullptr : material;
        auto joinBatch = [&](int index) {
            // Many triangles fall into the same region; without this test the renderer would be in
            // the batch several times and be drawn as often.
            if (std::find(m.batches.begin(), m.batches.end(), index) == m.batches.end())
                m.batches.push_back(index);
        };
        if (!m.split) {
            // A renderer no larger than a region goes whole into the one holding its center, even
            // if it reaches over the border.
            joinBatch(batchFor(material, static_cast<int>(std::floor(c.x / kRegionSize)),
                               static_cast<int>(std::floor(c.z / kRegionSize))));
            continue;
        }
        // Builds the same triangles that rebuild will, so every batch joined here finds at least
        // one of them there.
        worldMesh(*r, scratch_, filter);
        for (size_t t = 0; t * 3 < scratch_.indices.size(); ++t) {
            const glm::ivec2 region = regionOf(scratch_, t, c);
            joinBatch(batchFor(material, region.x, region.y));
        }
    }
    for (int index : m.batches)
        batches_[static_cast<size_t>(index)].members.push_back(r);
}

// Builds the batch's mesh anew from all of its members, since a member's triangles cannot be
// replaced in place when their number changes. generation goes up each time, also when the batch
// ends up empty.
void StaticBatches::rebuild(Batch& b) {
    b.mesh.vertices.clear();
    b.mesh.indices.clear();
    b.pieces.clear();
    ++b.generation;
    ++rebuilds_;
    if (b.members.empty()) {
        b.material = nullptr;
        return;
    }
    // Members draw with the material the batch is keyed by, and all are in this frame's list.
    b.material = b.keyMaterial;
    // Same order every time, so a rebuilt batch draws exactly as before.
    std::sort(b.members.begin(), b.members.end(), [](const auto* x, const auto* y) {
        return x->object().creationIndex() < y->object().creationIndex();
    });
    for (const engine::MeshRenderer* r : b.members) {
        // The filter has to match the one in join: a renderer with a material of its own gives all
        // its triangles, a model drawing with several gives only those of this batch's material.
        worldMesh(*r, scratch_, members_.at(r).material ? nullptr : b.material);
        const bool split = members_.at(r).split;
        const Vec3 centre = r->worldBounds().center();
        // A split renderer gives this batch only its triangles in the batch's region.
        remap_.assign(scratch_.vertices.size(), ~MeshIndex(0));
        const size_t firstVertex = b.mesh.vertices.size();
        Piece piece;
        piece.firstIndex = static_cast<uint32_t>(b.mesh.indices.size());
        for (size_t t = 0; t * 3 < scratch_.indices.size(); ++t) {
            if (split && regionOf(scratch_, t, centre) != glm::ivec2(b.regionX, b.regionZ))
                continue;
            for (size_t k = 0; k < 3; ++k) {
                const MeshIndex v = scratch_.indices[t * 3 + k];
                // Copies a vertex when it is first used, so triangles keep sharing it and those of
                // other regions leave nothing behind. If the batch holds 100 vertices and the
                // first triangle uses 7, 8 and 9, they become 100, 101 and 102.
                if (remap_[v] == ~MeshIndex(0)) {
                    remap_[v] = static_cast<MeshIndex>(b.mesh.vertices.size());
                    b.mesh.vertices.push_back(scratch_.vertices[v]);
                }
                b.mesh.indices.push_back(remap_[v]);
            }
        }
        piece.indexCount = static_cast<uint32_t>(b.mesh.indices.size()) - piece.firstIndex;
        // Nothing was added, so vertices[firstVertex] below would be past the end.
        if (piece.indexCount == 0) continue;
        // Starts from a real vertex; starting from zero would stretch the bounds to the world
        // origin.
        piece.bounds = {b.mesh.vertices[firstVertex].position,
                        b.mesh.vertices[firstVertex].position};
        for (size_t v = firstVertex; v < b.mesh.vertices.size(); ++v) {
            piece.bounds.min = glm::min(piece.bounds.min, b.mesh.vertices[v].position);
            piece.bounds.max = glm::max(piece.bounds.max, b.mesh.vertices[v].position);
        }
        b.pieces.push_back(piece);
    }
    // Bounds of what is drawn: a split renderer's share, not the whole of it.
    b.bounds = b.pieces.front().bounds;
    for (const Piece& piece : b.pieces) {
        b.bounds.min = glm::min(b.bounds.min, piece.bounds.min);
        b.bounds.max = glm::max(b.bounds.max, piece.bounds.max);
    }
}

// Replaces the contents of out with the renderer's triangles in world space. The material filter
// only matters for models, where null means every primitive.
void StaticBatches::worldMesh(const engine::MeshRenderer& r, MeshData& out,
                              const engine::Material* material) const {
    out.vertices.clear();
    out.indices.clear();
    if (r.model()) {
        modelMesh(r, out, material);
        return;
    }
    const Mat4 model = shapeMatrix(r);
    const PrimitiveShape shape = drawnShape(r);
    // Faces are cut for lighting per vertex, and at least per region when shared out.
    const engine::BoundingBox& bounds = r.worldBounds();
    // A cell of 0 leaves the shape uncut. Large shapes are cut even without a cell size, because a
    // triangle goes to one region as a whole.
    const float cell = cellSize_ > 0                                              ? cellSize_
                       : std::max(bounds.size().x, bounds.size().z) > kRegionSize ? kRegionSize
                                                                                  : 0.0f;
    // unit is the uncut mesh's length along the axis, 1 for the box and 10 for the plane. A plane
    // scaled by 2 is 20 long, so a cell of 5 gives 4 cells; taking off 0.01 keeps rounding noise
    // from making it 5.
    auto cells = [&](int axis, float unit) {
        if (cell <= 0) return 1;
        const float length = glm::length(Vec3(model[axis])) * unit;
        return std::clamp(static_cast<int>(std::ceil(length / cell - 0.01f)), 1, kMaxCells);
    };
    // Declared out here because source points to it until the end of the method.
    MeshData cut;
    const MeshData* source = &shapes_[static_cast<size_t>(shape)];
    if (shape == PrimitiveShape::Box && cell > 0) {
        cut = PrimitiveMeshBuilder::box({cells(0, 1), cells(1, 1), cells(2, 1)});
        source = &cut;
    } else if (shape == PrimitiveShape::Plane && cell > 0) {
        cut = PrimitiveMeshBuilder::plane({cells(0, 10), cells(2, 10)});
        source = &cut;
    }
    // The inverse transpose keeps normals at right angles to their faces when the scale differs
    // between axes.
    const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(model)));
    // A mirroring scale turns the winding inside out; swap it back so culling keeps the outside.
    const bool mirrored = glm::determinant(Mat3(model)) < 0;
    const auto first = static_cast<MeshIndex>(out.vertices.size());
    for (const MeshVertex& v : source->vertices) {
        const Vec3 n = normalMatrix * v.normal;
        // A normal of length zero cannot be normalized; it becomes straight up instead.
        const float len = glm::length(n);
        out.vertices.push_back(
            {Vec3(model * engine::Vec4(v.position, 1)), len > 0 ? n / len : Vec3(0, 1, 0), v.uv});
    }
    // The bound skips an incomplete triangle at the end of the index list.
    for (size_t i = 0; i + 2 < source->indices.size(); i += 3) {
        const MeshIndex a = source->indices[i], b = source->indices[i + 1],
                        c = source->indices[i + 2];
        if (mirrored)
            out.indices.insert(out.indices.end(), {first + a, first + c, first + b});
        else
            out.indices.insert(out.indices.end(), {first + a, first + b, first + c});
    }
}

// Appends to out, which worldMesh has cleared, and returns only the primitives of the given
// material, or all for null.
void StaticBatches::modelMesh(const engine::MeshRenderer& r, MeshData& out,
                              const engine::Material* material) const {
    const engine::Model& model = *r.model();
    const Mat4& world = r.transform().localToWorld();
    auto add = [&](int meshIndex, const Mat4& m) {
        const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(m)));
        const bool mirrored = glm::determinant(Mat3(m)) < 0;
        for (const auto& prim : model.meshes()[static_cast<size_t>(meshIndex)].primitives) {
            if (material && model.materials()[static_cast<size_t>(prim.material)].get() != material)
                continue;
            // Primitive indices count from 0, so they are shifted past the vertices already there:
            // with 24 in out, index 2 becomes 26.
            const auto first = static_cast<MeshIndex>(out.vertices.size());
            for (const engine::Model::Vertex& v : prim.vertices) {
                const Vec3 n = normalMatrix * v.normal;
                const float len = glm::length(n);
                out.vertices.push_back({Vec3(m * engine::Vec4(v.position, 1)),
                                        len > 0 ? n / len : Vec3(0, 1, 0), v.uv});
            }
            for (size_t i = 0; i + 2 < prim.indices.size(); i += 3) {
                const MeshIndex a = prim.indices[i], b = prim.indices[i + 1],
                                c = prim.indices[i + 2];
                // Swaps two corners as worldMesh does for mirrored shapes; the test is made per
                // part because a part's transform can mirror too.
                if (mirrored)
                    out.indices.insert(out.indices.end(), {first + a, first + c, first + b});
                else
                    out.indices.insert(out.indices.end(), {first + a, first + b, first + c});
            }
        }
    };
    // Has to choose the same meshes as modelMaterials, which decides the batches joined. A whole
    // model applies each part's transform, while a single node is placed by the renderer's
    // transform alone.
    const int node = r.nodeIndex();
    if (r.node().empty())
        for (const auto& part : model.parts())
            add(part.mesh, world * part.transform);
    else if (node >= 0 && model.nodes()[static_cast<size_t>(node)].mesh >= 0)
        add(model.nodes()[static_cast<size_t>(node)].mesh, world);
}
