#pragma once
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/BoundingBox.h"
#include "engine/render/Material.h"
#include "frontend/render/GpuMesh.h"
#include "frontend/render/ModelMeshes.h"
#include "frontend/render/OcclusionBuffer.h"
#include "frontend/render/ParticleSimulator.h"
#include "frontend/render/ShaderLibrary.h"
#include "frontend/render/StaticBatches.h"
#include "frontend/render/ViewParams.h"

namespace engine {
class Light;
class Log;
class MeshRenderer;
}  // namespace engine

class TextureCache;

/// Draws mesh renderers and particles into one view with forward lighting: the first
/// directional light, and of the point and spot lights nearest the view's focus those whose
/// range reaches each mesh's bounds. Lit per pixel, a few lights reach each draw (each count
/// its own program) after a depth pre-pass; lit per vertex, one program takes them all and the
/// pre-pass is skipped (shading costs little more than the depth test). Renderers that stay put
/// are merged per material and region (StaticBatches); what the merged big boxes (and the solid
/// boxes of models that name one, a wall piece's) hide from a camera is left out
/// (OcclusionBuffer), batch by batch, member by member, then triangle by triangle. Draws are
/// sorted by a key (opaque before transparent; opaque by program, texture, material and mesh,
/// then front to back; transparent back to front) so state changes stay few. Renderers whose
/// material's "_Outline" is above 0 get an outline of that width in the material's outline
/// colour: after the opaque draws, the back faces of a hull of their shape grown by the width on
/// every side are drawn unlit, so the hull shows only around the silhouette (a model's hull only
/// outside the pixels the model itself covers, which the stencil marks: one rim round all its
/// parts). All per-frame storage is reused.
class ScenePass {
public:
    static constexpr int kMaxPointLights = 8;
    static constexpr int kMaxSpotLights = 4;
    /// Lit per vertex, the merged level's faces are cut into cells about this big (metres):
    /// fine enough for pools of lamp light, coarse enough to keep triangles few.
    static constexpr float kVertexLightingCell = 1.0f;

    ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;
    ~ScenePass();

    /// Builds the primitive meshes; needs a current context.
    void init(const ShaderLibrary& shaders, TextureCache& textures, engine::Log* log);
    /// Switches between lighting per vertex and per pixel (rebuilding meshes on a change).
    void setVertexLighting(bool perVertex);
    /// Once a frame before the views: merges the renderers that stay put and uploads what
    /// changed.
    void prepare(std::span<engine::MeshRenderer* const> renderers);
    /// Chooses this frame's lights.
    void gatherLights(std::span<engine::Light* const> lights, const engine::Vec3& focus);
    /// Draws this frame's renderers as sorted by prepare().
    void drawMeshes(const ViewParams& view);
    void drawParticles(const std::vector<ParticleSimulator::Instance>& particles,
                       const ViewParams& view);
    /// Leaves out of camera views what the level's big static boxes hide (on by default).
    void setOcclusionCulling(bool on) { occlusionCulling_ = on; }
    /// The material property that holds a renderer's outline width.
    static constexpr const char* kOutlineWidth = "_Outline";
    /// Outlines drawn since the last call of resetStats().
    size_t outlineDraws() const { return outlineDraws_; }
    /// Mesh draw calls issued since the last call of resetStats().
    size_t drawCalls() const { return drawCalls_; }
    /// Draws left out as hidden since the last call of resetStats().
    size_t occludedDraws() const { return occludedDraws_; }
    /// Boxes the occlusion buffer is drawn from.
    size_t occluderCount() const { return occluders_.size(); }
    /// Merged meshes drawn in place of renderers that stay put (with at least one member).
    size_t batchCount() const;
    /// Changes whenever a merged mesh is rebuilt (something joined, left or changed).
    uint64_t batchRebuilds() const { return batches_ ? batches_->rebuilds() : 0; }
    /// Triangles of merged meshes left out as hidden since the last call of resetStats().
    size_t occludedTriangles() const { return occludedTriangles_; }
    void resetStats() { drawCalls_ = occludedDraws_ = occludedTriangles_ = outlineDraws_ = 0; }

private:
    struct Draw {
        uint64_t key;
        engine::Mat4 model;
        const engine::Material* material;
        const GpuMesh* mesh;
        GLuint texture;
        uint8_t program;
        uint8_t points, spots;
        std::array<uint8_t, kMaxPointLights> point;
        std::array<uint8_t, kMaxSpotLights> spot;
        // A batch drawn in parts: runs of index ranges_ (none: the whole mesh).
        uint32_t firstRange, rangeCount;
        // The ranges index this view's own index buffer (its triangles left after culling).
        bool viewIndices;
    };
    struct Range {
        uint32_t firstIndex, indexCount;
        float distance;
    };
    struct MeshUniforms {
        GLint viewProjection, model, normalMatrix, color, texture, emission, cameraPos, ambient,
            dirToLight, dirColor, pointCount, pointPosRange, pointColor, spotCount, spotPosRange,
            spotDirCos, spotColor, fog;
    };

    /// A mesh program's uniform locations, looked up on its first use.
    const MeshUniforms& uniformsOf(int program);
    void setViewUniforms(int program, const ViewParams& view, const engine::Mat4& viewProjection);
    void setDrawLights(const Draw& d);
    void depthPrepass(const engine::Mat4& viewProjection);
    void chooseLights(Draw& d, const engine::BoundingBox& box, bool planView) const;
    const GpuMesh& meshFor(const engine::MeshRenderer& r);
    /// Queues a model's parts (or its one node's mesh), primitive by primitive, each culled
    /// on its own bounds.
    void queueModel(const engine::MeshRenderer& r, const ViewParams& view,
                    const engine::Frustum& frustum, bool culling);
    void buildPrimitives();
    /// The merged members big enough to hide things: opaque boxes, and the solid boxes models
    /// name (`occluderSize`), with a face of at least kOccluderArea.
    void gatherOccluders();
    /// Draws this view's occluders; false when the view takes no culling (plan, orthographic).
    bool drawOccluders(const ViewParams& view, const engine::Mat4& viewProjection,
                       const engine::Frustum& frustum);
    /// Queues a draw; `nearest` is how far its nearest point is from the eye (opaque draws are
    /// sorted by it), `firstRange` and `rangeCount` the parts of a batch to draw.
    void addDraw(const engine::Material* material, const GpuMesh& mesh, uint64_t meshKey,
                 const engine::Mat4& model, const engine::BoundingBox& box, float nearest,
                 const ViewParams& view, uint32_t firstRange = 0, uint32_t rangeCount = 0);
    /// Gathers the members of a batch this view sees into ranges_, nearest first; how many, the
    /// nearest one's distance, and whether any in the view was hidden.
    uint32_t visiblePieces(const StaticBatches::Batch& batch, const engine::Frustum& frustum,
                           bool culling, const engine::Vec3& eye, float& nearest, bool& hidden);
    /// Keeps of each range from `first` on the triangles the occlusion buffer may show, moved
    /// into this view's index list; false when none is left.
    bool cullTriangles(const StaticBatches::Batch& batch, uint32_t first);
    /// True (and counted) when culling is on and the occlusion buffer hides the box.
    bool hiddenByOccluders(const engine::BoundingBox& box, bool culling);
    /// Queues the merged batches this view may see, member by member for a camera.
    void queueBatches(const ViewParams& view, const engine::Frustum& frustum, bool culling);
    /// Queues the renderers that move or were not merged.
    void queueLooseRenderers(const ViewParams& view, const engine::Frustum& frustum, bool culling);
    /// Depth test and writes on, blending off, back faces culled except in the plan view.
    void beginOpaqueState(bool planView) const;
    /// Issues the sorted draws from `begin` to `end`, changing program, texture, material and
    /// mesh only when they differ; true when it ended with blending on.
    bool drawQueued(const ViewParams& view, const engine::Mat4& viewProjection, size_t begin,
                    size_t end);
    /// The outlines of this frame's outlined renderers in the view; `prepass` says which depth
    /// state to leave behind.
    void drawOutlines(const ViewParams& view, const engine::Mat4& viewProjection,
                      const engine::Frustum& frustum, bool prepass);
    /// A model's outline: its own meshes grown about the centre of its bounds, drawn only
    /// outside the model's own visible pixels (marked in the stencil with `ref` first), so the
    /// rim rings the whole model and never crosses one of its parts seen against another.
    void drawModelHull(const engine::MeshRenderer& r, float width, GLint modelUniform, int ref);
    /// Uploads this view's index list into a buffer of its own for this frame.
    void uploadViewIndices();
    void bindMesh(const Draw& d) const;
    void drawGeometry(const Draw& d) const;

    const ShaderLibrary* shaders_ = nullptr;
    TextureCache* textures_ = nullptr;
    engine::Log* log_ = nullptr;
    std::array<GpuMesh, 5> primitives_;
    bool vertexLighting_ = false;
    engine::Material fallbackMaterial_;
    std::optional<StaticBatches> batches_;
    std::vector<std::unique_ptr<GpuMesh>> batchMeshes_;
    std::vector<uint32_t> batchGenerations_;
    std::array<MeshUniforms, ShaderLibrary::kMeshPrograms> uniforms_{};
    std::array<bool, ShaderLibrary::kMeshPrograms> fetched_{};
    std::vector<Draw> draws_;
    std::vector<Range> ranges_;
    // The triangles of the merged meshes each view draws after culling, and a buffer per view
    // of the frame to hold them (a buffer is written once a frame, so the GPU never waits).
    std::vector<MeshIndex> viewIndices_;
    struct IndexBuffer {
        GLuint id = 0;
        size_t capacity = 0;
    };
    std::vector<IndexBuffer> viewIndexBuffers_;
    size_t viewsThisFrame_ = 0;
    GLuint viewIndexBuffer_ = 0;
    std::vector<engine::Light*> candidates_;
    // This frame's renderers with an outline, and their widths.
    std::vector<std::pair<const engine::MeshRenderer*, float>> outlined_;
    ModelMeshes modelMeshes_;

    engine::Vec3 dirToLight_{0, 1, 0};
    engine::Vec3 dirColor_{0};
    int pointCount_ = 0, spotCount_ = 0;
    std::array<engine::Vec4, kMaxPointLights> pointPosRange_{};
    std::array<float, kMaxPointLights> pointRange_{};
    std::array<float, kMaxSpotLights> spotRange_{};
    // One draw's lights, gathered for upload.
    std::array<engine::Vec4, kMaxPointLights> drawVec4a_{}, drawVec4b_{};
    std::array<engine::Vec3, kMaxPointLights> drawVec3_{};
    std::array<engine::Vec3, kMaxPointLights> pointColor_{};
    std::array<engine::Vec4, kMaxSpotLights> spotPosRange_{};
    std::array<engine::Vec4, kMaxSpotLights> spotDirCos_{};
    std::array<engine::Vec3, kMaxSpotLights> spotColor_{};

    GLint depthViewProjection_ = -1, depthModel_ = -1;
    GLuint particleVao_ = 0, particleCorners_ = 0, particleInstances_ = 0;
    size_t particleCapacity_ = 0;
    GLint particleViewProjection_ = -1, particleRight_ = -1, particleUp_ = -1,
          particleCameraPos_ = -1, particleFog_ = -1;
    struct Occluder {
        engine::Mat4 model;
        engine::BoundingBox bounds;
    };
    /// Square metres a box's largest face needs to be drawn into the occlusion buffer.
    static constexpr float kOccluderArea = 1.0f;
    OcclusionBuffer occlusion_;
    std::vector<Occluder> occluders_;
    std::unordered_set<const engine::MeshRenderer*> gathered_;
    // This view's occluders in front of it with their distances, reused each view.
    std::vector<std::pair<float, const Occluder*>> occluderOrder_;
    bool occlusionCulling_ = true;

    size_t drawCalls_ = 0;
    size_t occludedDraws_ = 0;
    size_t occludedTriangles_ = 0;
    size_t outlineDraws_ = 0;
};
