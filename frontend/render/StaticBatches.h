#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/BoundingBox.h"
#include "engine/render/PrimitiveShape.h"
#include "frontend/render/MeshData.h"

namespace engine {
class Material;
class MeshRenderer;
class Model;
}  // namespace engine

/// Merges the mesh renderers that stay put into one world-space mesh per material and region of
/// the level (squares of kRegionSize on the ground), so a level's hundred pieces of furniture
/// cost a few dozen draw calls instead of a hundred while the views can still sort and cull
/// them by place. A renderer longer than a region (a floor, a ceiling, a long wall) is shared
/// out by its faces' cells among the regions it crosses, so one room's ceiling is not drawn
/// because another room is seen. A renderer joins once its
/// pose, material and shape have been unchanged for a few frames; one that moves, changes,
/// turns transparent, is disabled or destroyed leaves at once and its batch is rebuilt, so
/// doors and picked-up items draw on their own while they move. A renderer of a model joins
/// one batch per material its drawn primitives use (the renderer's own material, when it has
/// one, stands for all of them), and stays loose while any of them is see-through. Large faces are
/// cut into cells of about `cellSize` so lighting computed per vertex still shows pools of lamp
/// light. Main thread only; reads renderers only while they are in this frame's list.
class StaticBatches {
public:
    /// Frames a renderer must stay unchanged before it is merged; doubled each time it moves
    /// again after it was merged, up to kMaxSettleFrames.
    static constexpr uint32_t kSettleFrames = 10;
    static constexpr uint32_t kMaxSettleFrames = 640;
    /// Side of the squares (world units, in x and z) that a batch's members share.
    static constexpr float kRegionSize = 4;

    /// One member's share of a batch's mesh, so a view can leave out or order members inside it.
    struct Piece {
        uint32_t firstIndex = 0, indexCount = 0;
        engine::BoundingBox bounds;
    };

    struct Batch {
        const engine::Material* material = nullptr;
        /// The material the batch was made for (material is null while it has no member).
        const engine::Material* keyMaterial = nullptr;
        /// The region: x and z over kRegionSize, rounded down.
        int regionX = 0, regionZ = 0;
        engine::BoundingBox bounds;
        MeshData mesh;
        /// Changes whenever `mesh` is rebuilt, so an uploaded copy knows it is stale.
        uint32_t generation = 0;
        std::vector<const engine::MeshRenderer*> members;
        /// In the order of `members`, each a run of `mesh.indices`.
        std::vector<Piece> pieces;
    };

    /// `fallback` stands in for renderers without a material; `cellSize` 0 leaves faces whole.
    StaticBatches(const engine::Material& fallback, float cellSize);

    /// Sorts this frame's renderers into the batches and the loose ones, rebuilding the batches
    /// whose members changed.
    void update(std::span<engine::MeshRenderer* const> renderers);
    /// Batches with at least one member are drawn; an index stays the same batch for good.
    const std::vector<Batch>& batches() const { return batches_; }
    /// Batch rebuilds so far: what the batches draw has changed when this has.
    uint64_t rebuilds() const { return rebuilds_; }
    /// This frame's renderers that no batch draws.
    const std::vector<const engine::MeshRenderer*>& loose() const { return loose_; }
    /// The renderer's world matrix with the unit shape it draws (a model: the box of its bounds,
    /// which its outline is drawn around).
    static engine::Mat4 shapeMatrix(const engine::MeshRenderer& r);
    /// The shape a renderer draws: its primitive, or a box for a model.
    static engine::PrimitiveShape drawnShape(const engine::MeshRenderer& r);

private:
    struct Member {
        uint64_t object = 0;
        uint32_t version = 0;
        const engine::Material* material = nullptr;
        engine::PrimitiveShape shape = engine::PrimitiveShape::Box;
        const engine::Model* model = nullptr;
        int node = -1;
        /// A model's drawn materials are all opaque (found when the member changes).
        bool modelOpaque = true;
        uint32_t still = 0;
        uint32_t settle = kSettleFrames;
        uint32_t seen = 0;
        /// The batches it is merged into: one, or one per region for a long renderer.
        std::vector<int> batches;
        bool split = false;
    };

    struct Key {
        const engine::Material* material;
        int x, z;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };

    void leave(const engine::MeshRenderer* r, Member& m);
    void join(const engine::MeshRenderer* r, Member& m);
    void rebuild(Batch& b);
    /// The batch for a material in a region, made on first use; marked for rebuilding.
    int batchFor(const engine::Material* material, int x, int z);
    /// The renderer's shape in world space, faces cut into cells; of a model only the primitives
    /// drawn with `material` (all of them when null).
    void worldMesh(const engine::MeshRenderer& r, MeshData& out,
                   const engine::Material* material = nullptr) const;
    void modelMesh(const engine::MeshRenderer& r, MeshData& out,
                   const engine::Material* material) const;
    /// The materials a renderer of a model draws with, each once.
    void modelMaterials(const engine::MeshRenderer& r,
                        std::vector<const engine::Material*>& out) const;
    /// The region a triangle of a split renderer belongs to: where its centre lies, nudged
    /// towards the renderer's centre so a face on a region's edge stays with the inside.
    static glm::ivec2 regionOf(const MeshData& mesh, size_t triangle, const engine::Vec3& centre);

    const engine::Material& fallback_;
    float cellSize_;
    uint32_t frame_ = 0;
    std::unordered_map<const engine::MeshRenderer*, Member> members_;
    std::unordered_map<Key, int, KeyHash> batchOf_;
    std::vector<Batch> batches_;
    std::vector<int> dirty_;
    uint64_t rebuilds_ = 0;
    std::vector<const engine::MeshRenderer*> loose_;
    std::vector<MeshData> shapes_;
    MeshData scratch_;
    std::vector<MeshIndex> remap_;
    std::vector<const engine::Material*> materials_;
};
