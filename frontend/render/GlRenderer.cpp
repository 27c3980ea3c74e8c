/*
 * Draws a whole frame: the camera views, the mini-map and then the UI. drawFrame() prepares the
 * scene, lights and particles once, draws each camera's view, optionally into a smaller
 * framebuffer that upscale() stretches over the target, and sends the UI batch last. drawMiniMap()
 * keeps two cached images between frames and redraws them through drawPlan() only when they are
 * out of date. init() must have succeeded with a GL context current, or drawFrame() does nothing.
 */
#include "frontend/render/GlRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MiniMapMarker.h"
#include "engine/render/RenderFrame.h"

using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {
const Rect kFullUv{Vec2(0), Vec2(1)};
}

GlRenderer::GlRenderer(engine::World& world) : world_(world), textures_(world.assets()) {}

GlRenderer::~GlRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlRenderer::init(const std::filesystem::path& shaderFolder, GlslDialect dialect,
                      std::string& error) {
    // The scene takes the shaders and textures, so they are set up before it. An early return
    // leaves ready_ false.
    if (!shaders_.load(shaderFolder, dialect, error)) return false;
    if (!font_.load(FontAtlas::defaultFile(), error)) return false;
    textures_.init();
    scene_.init(shaders_, textures_, &world_.log());
    batch_.init();
    // A core profile context draws nothing without a bound vertex array, even when no vertex
    // buffers are used.
    glGenVertexArrays(1, &vao_);
    upscaleScale_ = shaders_.program(ShaderLibrary::Upscale).uniform("uScale");
    upscaleScene_ = shaders_.program(ShaderLibrary::Upscale).uniform("uScene");
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
        if (name && std::strstr(name, soft)) softwareRasteriser_ = true;
    ready_ = true;
    return true;
}

LightingMode GlRenderer::lighting() const {
    if (settings_.lighting != LightingMode::Auto) return settings_.lighting;
    return softwareRasteriser_ ? LightingMode::PerVertex : LightingMode::PerPixel;
}

// Draws the reduced view over the current viewport with a single three-vertex draw. `scale` is the
// reduced size over the screen size, so 960 of 1920 pixels gives 0.5. Depth test, blending and
// culling are turned off so that the image simply replaces what is there.
void GlRenderer::upscale(Vec2 scale) {
    const ShaderProgram& program = shaders_.program(ShaderLibrary::Upscale);
    glUseProgram(program.id());
    glUniform2f(upscaleScale_, scale.x, scale.y);
    glUniform1i(upscaleScene_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scaled_.colorTexture());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Draws one layer of the world from above into the bound framebuffer, reaching `e` world units
// from `eye` to each side.
void GlRenderer::drawPlan(const Vec3& eye, float e, ViewParams::Layer layer) {
    // North up: screen right is world +x, screen up is world +z, looking down -y.
    const float height = 100;
    ViewParams v;
    v.position = Vec3(eye.x, eye.y + height, eye.z);
    v.view = engine::Mat4(1, 0, 0, 0,   // column 0: world x -> view x
                          0, 0, -1, 0,  // column 1: world y -> view -z
                          0, 1, 0, 0,   // column 2: world z -> view y
                          -eye.x, -eye.z, eye.y + height, 1);
    // Depth is counted from a point 100 above the eye, so the eye's own height lies at 100. With
    // miniMapCutAbove at 2 the near plane is 98, which cuts away whatever is more than 2 above the
    // eye. The far plane at 150 reaches 50 below it.
    v.projection = glm::orthoLH_NO(-e, e, -e, e, height - settings_.miniMapCutAbove, height + 50);
    v.right = Vec3(1, 0, 0);
    v.up = Vec3(0, 0, 1);
    v.farClip = height + 50;
    v.ambient = Vec3(0.65f);
    v.planView = true;
    v.layer = layer;
    scene_.drawMeshes(v);
}

ViewParams GlRenderer::cameraView(const engine::Camera& camera, const Vec4& rect) const {
    ViewParams v;
    v.view = camera.viewMatrix();
    v.projection = camera.projectionMatrix(rect.z / rect.w);
    const engine::Transform& t = camera.transform();
    v.position = t.position();
    v.right = t.right();
    v.up = t.up();
    v.farClip = camera.farClip();
    const engine::Color& sky = camera.clearColor();
    v.fogColor = Vec3(sky.r, sky.g, sky.b);
    v.fogDensity = settings_.fogDensity;
    v.ambient = settings_.ambient;
    return v;
}

// The margin is left of and above the map, in y-up pixels. For a screen 1080 high and a
// miniMapSize of 0.25, side is 270 and margin 27, so the map spans x 27..297 and y 783..1053.
Rect GlRenderer::miniMapRect(Vec2 screen, const RenderSettings& settings) {
    const float side = std::round(screen.y * settings.miniMapSize);
    const float margin = std::round(screen.y * 0.025f);
    return {{margin, screen.y - margin - side}, {margin + side, screen.y - margin}};
}

void GlRenderer::drawFrame(const engine::RenderFrame& frame) {
    if (!ready_ || frame.screenSize.x < 1 || frame.screenSize.y < 1) return;
    const Vec2 screen = frame.screenSize;
    const auto sw = static_cast<GLsizei>(screen.x), sh = static_cast<GLsizei>(screen.y);
    scene_.resetStats();
    scene_.setVertexLighting(lighting() == LightingMode::PerVertex);
    scene_.setOcclusionCulling(settings_.occlusionCulling);
    scene_.prepare(frame.renderers);
    batch_.clear();
    glBindVertexArray(vao_);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, sw, sh);
    // What no camera covers is black; a camera over the whole screen clears it anyway.
    bool covered = false;
    for (const engine::Camera* camera : frame.cameras) {
        const Vec4 r = camera->pixelRect(screen);
        covered =
            covered || (r.x <= 0 && r.y <= 0 && r.x + r.z >= screen.x && r.y + r.w >= screen.y);
    }
    glClearColor(0, 0, 0, 1);
    // glClear leaves depth untouched while depth writes are off, so they are turned on before
    // clearing.
    glDepthMask(GL_TRUE);
    if (!covered) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    engine::Camera* main = engine::Camera::main(world_);
    // Lights are gathered once for all views, around the main camera, else the first one, else the
    // origin.
    const engine::Camera* focus =
        main ? main : (frame.cameras.empty() ? nullptr : frame.cameras[0]);
    scene_.gatherLights(frame.lights, focus ? focus->transform().position() : Vec3(0));
    // Advanced once here and not in the camera loop, where several cameras would move the
    // particles several times per frame.
    particles_.update(frame.emitters, world_.time().deltaTime());

    // Below full scale the views go to a smaller framebuffer, then up into the target.
    GLint target = 0;
    // The caller may have bound a framebuffer of its own, so the binding is remembered and
    // restored after the passes that change it.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    const float scale = std::clamp(settings_.renderScale, 0.1f, 1.0f);
    // A scale this close to 1 draws straight into the target and skips the extra pass. At 0.5 a
    // 1920x1080 screen gives views of 960x540 in all.
    const bool reduced = scale < 0.999f;
    const int rw = std::max(1, static_cast<int>(screen.x * scale));
    const int rh = std::max(1, static_cast<int>(screen.y * scale));
    if (reduced) {
        if (scaled_.width() != rw || scaled_.height() != rh) scaled_.create(rw, rh, true);
        scaled_.bind();
        glViewport(0, 0, rw, rh);
        glClearColor(0, 0, 0, 1);
        if (!covered) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const Vec2 viewScreen = reduced ? Vec2(static_cast<float>(rw), static_cast<float>(rh)) : screen;

    // glClear ignores the viewport, so only the scissor keeps one camera's clear from wiping the
    // views beside it.
    glEnable(GL_SCISSOR_TEST);
    for (const engine::Camera* camera : frame.cameras) {
        const Vec4 r = camera->pixelRect(viewScreen);
        const GLint x = static_cast<GLint>(std::round(r.x)),
                    y = static_cast<GLint>(std::round(r.y));
        // The edges are rounded, not the width, so that neighbouring views meet without a gap or
        // overlap. Two halves of 1281 pixels become 0..641 and 641..1281, while rounding 640.5
        // twice would give 1282.
        const auto w = static_cast<GLsizei>(std::round(r.x + r.z)) - x;
        const auto h = static_cast<GLsizei>(std::round(r.y + r.w)) - y;
        if (w <= 0 || h <= 0) continue;
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        const engine::Color& c = camera->clearColor();
        glClearColor(c.r, c.g, c.b, c.a);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The rounded size is passed on so that the aspect ratio matches the pixels really drawn.
        const ViewParams view = cameraView(*camera, Vec4(r.x, r.y, float(w), float(h)));
        scene_.drawMeshes(view);
        scene_.drawParticles(particles_.instances(), view);
    }
    if (reduced) {
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, sw, sh);
        upscale(Vec2(static_cast<float>(rw), static_cast<float>(rh)) / screen);
        glEnable(GL_SCISSOR_TEST);
    }
    // The map is centred on the main camera, so there is none without it.
    if (main && settings_.miniMap && !frame.markers.empty()) drawMiniMap(frame, *main, target);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, sw, sh);

    ui_.build(world_, batch_, textures_, font_, &world_.log());
    batch_.draw(
        {&shaders_.program(ShaderLibrary::UiImage), &shaders_.program(ShaderLibrary::UiText),
         &shaders_.program(ShaderLibrary::UiShape), &shaders_.program(ShaderLibrary::UiFlat)},
        screen);
    // Read only now because the mini-map's plans are drawn through scene_ too.
    lastDrawCalls_ = scene_.drawCalls();
    lastHiddenDraws_ = scene_.occludedDraws();
    lastOutlineDraws_ = scene_.outlineDraws();
    lastHiddenTriangles_ = scene_.occludedTriangles();
}

// Refreshes the cached plans where needed, copies the map into `target` and queues its frame and
// markers in batch_. It expects the scissor test on and leaves it on, with `target` bound again.
void GlRenderer::drawMiniMap(const engine::RenderFrame& frame, const engine::Camera& main,
                             GLint target) {
    const Rect r = miniMapRect(frame.screenSize, settings_);
    const auto x = static_cast<GLint>(r.min.x), y = static_cast<GLint>(r.min.y);
    const auto side = static_cast<GLsizei>(r.width());
    if (side <= 4) return;

    // The plan has two layers. What stays put (the merged meshes: the house, its furniture) is
    // drawn around the viewer twice as far as the map shows, into a target twice its side, and
    // again only once the viewer has walked half that margin, changed floor or, at most once a
    // second, the merged meshes changed (a door has settled): drawing every
    // object from above costs as much as a view. A few times a second the map's square around
    // the viewer is copied from it and what may move (him, the doors, the props) drawn over it;
    // every frame copies that to the screen.
    const Vec3 now = main.transform().position();
    const float e = settings_.miniMapExtent;
    const GLsizei planSide = 2 * side;
    // Both images share this scale, so pixels copy one to one. With side 270 and extent 15 the map
    // shows 30 units at 9 pixels each, and the plan shows 60 units in 540 pixels.
    const float perMetre = static_cast<float>(side) / (2 * e);
    const Vec2 walked(now.x - stillEye_.x, now.z - stillEye_.z);
    ++stillAge_;
    // The walking limit keeps the map inside the plan. With extent 15 the plan reaches 30 from
    // stillEye_, and after walking 7.5 the map needs 22.5. Merged-mesh changes wait for the
    // interval, while a new size, a walk or a height change takes effect at once.
    const bool stillStale =
        stillPlan_.width() != planSide ||
        (scene_.batchRebuilds() != stillRebuilds_ && stillAge_ >= kStillPlanInterval) ||
        std::max(std::abs(walked.x), std::abs(walked.y)) > e / 2 ||
        std::abs(now.y - stillEye_.y) > 0.25f;
    glClearColor(0.05f, 0.06f, 0.09f, 1);
    if (stillStale) {
        if (stillPlan_.width() != planSide) stillPlan_.create(planSide, planSide);
        stillPlan_.bind();
        glViewport(0, 0, planSide, planSide);
        glScissor(0, 0, planSide, planSide);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawPlan(now, 2 * e, ViewParams::Layer::Still);
        stillEye_ = now;
        stillRebuilds_ = scene_.batchRebuilds();
        stillAge_ = 0;
    }
    // A redrawn plan forces a refresh, because miniMapEye_ is computed from the new stillEye_.
    if (stillStale || miniMap_.width() != side || miniMapAge_ >= kMiniMapInterval) {
        if (miniMap_.width() != side) miniMap_.create(side, side);
        // The square starts on a whole pixel of the still plan; the moving layer, the markers
        // and the viewer are placed against the world point at its centre.
        const auto dx = static_cast<GLint>(std::lround((now.x - stillEye_.x) * perMetre));
        const auto dz = static_cast<GLint>(std::lround((now.z - stillEye_.z) * perMetre));
        miniMapEye_ = Vec3(stillEye_.x + static_cast<float>(dx) / perMetre, now.y,
                           stillEye_.z + static_cast<float>(dz) / perMetre);
        // Lower left corner of the square in the plan. With side 270 and dx 12 it starts at 147
        // and its centre is 282, which is the plan's centre 270 plus 12.
        const GLint sx = side / 2 + dx, sy = side / 2 + dz;
        // The scissor test also clips blits, and the rectangle still set may belong to another
        // framebuffer.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, stillPlan_.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, miniMap_.framebuffer());
        glBlitFramebuffer(sx, sy, sx + side, sy + side, 0, 0, side, side, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        miniMap_.bind();
        glEnable(GL_SCISSOR_TEST);
        glViewport(0, 0, side, side);
        glScissor(0, 0, side, side);
        // Only depth is cleared, since the colour now holds the copied plan. What moves is
        // therefore drawn over it whatever the heights.
        glClear(GL_DEPTH_BUFFER_BIT);
        drawPlan(miniMapEye_, e, ViewParams::Layer::Moving);
        miniMapAge_ = 0;
    }
    ++miniMapAge_;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, miniMap_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    glBlitFramebuffer(0, 0, side, side, x, y, x + side, y + side, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glEnable(GL_SCISSOR_TEST);
    // The eye of the last refresh, not the current position, so that markers match the image
    // shown. Between refreshes the viewer's own dot moves across the map.
    const Vec3 eye = miniMapEye_;

    // Frame and markers go into the UI batch, under the canvases.
    const float border = std::max(2.0f, std::round(side * 0.012f));
    const engine::Color frameColor{0.9f, 0.9f, 0.85f, 0.9f};
    const GLuint white = textures_.white();
    // The strips above and below include the corners and the side strips stop short of them, so
    // the translucent colour is not blended twice there.
    batch_.quad({{r.min.x - border, r.min.y - border}, {r.max.x + border, r.min.y}}, kFullUv,
                frameColor, UiBatch::Flat, white);
    batch_.quad({{r.min.x - border, r.max.y}, {r.max.x + border, r.max.y + border}}, kFullUv,
                frameColor, UiBatch::Flat, white);
    batch_.quad({{r.min.x - border, r.min.y}, {r.min.x, r.max.y}}, kFullUv, frameColor,
                UiBatch::Flat, white);
    batch_.quad({{r.max.x, r.min.y}, {r.max.x + border, r.max.y}}, kFullUv, frameColor,
                UiBatch::Flat, white);
    const Vec2 centre = r.center();
    const float toPixels = r.width() * 0.5f / e;
    auto place = [&](const Vec3& world) {
        const Vec2 p = centre + Vec2(world.x - eye.x, world.z - eye.z) * toPixels;
        // Markers off the map sit on its edge, pointing the way.
        return glm::clamp(p, r.min + 4.0f, r.max - 4.0f);
    };
    // Half the width of a disc marker: 9.45 pixels for a side of 270. Icons reach 1.6 times as far
    // from their point.
    const float dot = std::max(4.0f, side * 0.035f);
    for (const engine::MiniMapMarker* m : frame.markers) {
        if (!m->active) continue;
        const Vec2 p = place(m->transform().position());
        if (!m->icon.empty())
            batch_.quad({p - dot * 1.6f, p + dot * 1.6f}, kFullUv, m->color, UiBatch::Image,
                        textures_.get(m->icon, &world_.log()));
        else
            batch_.quad({p - dot, p + dot}, kFullUv, m->color, UiBatch::Disc, white);
    }
    // The viewer: a white dot with a smaller one ahead of it showing where it faces.
    const Vec2 viewer = place(now);
    const Vec3 f = main.transform().forward();
    Vec2 facing(f.x, f.z);
    // Looking straight up or down leaves no horizontal direction, and normalising a zero vector
    // would give NaN, so the dot then points north.
    facing = glm::length(facing) > 1e-4f ? glm::normalize(facing) : Vec2(0, 1);
    batch_.quad({viewer - dot, viewer + dot}, kFullUv, {1, 1, 1, 1}, UiBatch::Disc, white);
    // The small dot spans 1.4 to 2.4 times `dot` from the viewer's centre, which leaves a gap
    // beyond the big dot's edge at 1.
    const Vec2 ahead = viewer + facing * dot * 1.9f;
    batch_.quad({ahead - dot * 0.5f, ahead + dot * 0.5f}, kFullUv, {1, 1, 1, 1}, UiBatch::Disc,
                white);
}
