#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "frontend/render/FontAtlas.h"
#include "frontend/render/ParticleSimulator.h"
#include "frontend/render/RenderSettings.h"
#include "frontend/render/RenderTarget.h"
#include "frontend/render/ScenePass.h"
#include "frontend/render/ShaderLibrary.h"
#include "frontend/render/TextureCache.h"
#include "frontend/render/UiBatch.h"
#include "frontend/render/UiPass.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

/// The OpenGL forward renderer behind the engine's RenderSystem. Each frame, into the
/// framebuffer bound when the world renders: every enabled camera by depth into its viewport
/// rectangle (cleared to its colour), meshes and particles; the mini-map in the top-right
/// corner while the scene has mini-map markers; then the UI on top. Needs a current GL 3.3
/// core (or GLES 3) context for its whole life; main thread only.
class GlRenderer : public engine::RenderBackend {
public:
    explicit GlRenderer(engine::World& world);
    ~GlRenderer() override;

    /// Loads shaders and the font and builds the primitive meshes. False with `error` set.
    bool init(const std::filesystem::path& shaderFolder, GlslDialect dialect, std::string& error);
    void drawFrame(const engine::RenderFrame& frame) override;

    RenderSettings& settings() { return settings_; }
    /// Mesh draw calls of the last frame (all views).
    size_t lastDrawCalls() const { return lastDrawCalls_; }
    /// Outlines drawn in the last frame (all views).
    size_t lastOutlineDraws() const { return lastOutlineDraws_; }
    /// Draws of the last frame (all views) left out because the level's walls hid them.
    size_t lastHiddenDraws() const { return lastHiddenDraws_; }
    /// Triangles of drawn merged meshes left out in the last frame because walls hid them.
    size_t lastHiddenTriangles() const { return lastHiddenTriangles_; }
    /// Merged meshes standing in for the renderers that stay put.
    size_t batchCount() const { return scene_.batchCount(); }
    /// Static boxes big enough to hide what lies behind them.
    size_t occluderCount() const { return scene_.occluderCount(); }
    /// The lighting in use: the setting, with Auto resolved for this GL implementation.
    LightingMode lighting() const;
    /// The mini-map's rectangle on a screen of this size (pixels, origin bottom-left): the
    /// top-left corner, clear of the hint bar, the buttons and the pop-up messages on the right.
    static engine::Rect miniMapRect(engine::Vec2 screen, const RenderSettings& settings);

private:
    ViewParams cameraView(const engine::Camera& camera, const engine::Vec4& rect) const;
    /// The mini-map in its corner of `target`, the framebuffer the frame is drawn into.
    void drawMiniMap(const engine::RenderFrame& frame, const engine::Camera& main, GLint target);
    /// Spreads the reduced 3D view over the bound framebuffer's viewport.
    void upscale(engine::Vec2 scale);
    /// The top-down plan around `eye`, `extent` metres to each side, into the bound
    /// framebuffer's viewport.
    void drawPlan(const engine::Vec3& eye, float extent, ViewParams::Layer layer);

    /// Frames between redraws of the mini-map's moving layer (it is copied in between).
    static constexpr int kMiniMapInterval = 4;
    /// Frames at least between redraws of its still layer for a change of the merged meshes.
    static constexpr int kStillPlanInterval = 60;

    engine::World& world_;
    RenderSettings settings_;
    ShaderLibrary shaders_;
    TextureCache textures_;
    FontAtlas font_;
    ScenePass scene_;
    ParticleSimulator particles_;
    UiBatch batch_;
    UiPass ui_;
    RenderTarget scaled_;
    RenderTarget miniMap_;
    RenderTarget stillPlan_;
    engine::Vec3 miniMapEye_{0};
    engine::Vec3 stillEye_{0};
    uint64_t stillRebuilds_ = 0;
    int stillAge_ = 0;
    int miniMapAge_ = 0;
    GLuint vao_ = 0;
    GLint upscaleScale_ = -1, upscaleScene_ = -1;
    size_t lastDrawCalls_ = 0;
    size_t lastHiddenDraws_ = 0;
    size_t lastOutlineDraws_ = 0;
    size_t lastHiddenTriangles_ = 0;
    bool ready_ = false;
    bool softwareRasteriser_ = false;
};
