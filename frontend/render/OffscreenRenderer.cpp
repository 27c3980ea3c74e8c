/*
 * Renders a world into an offscreen framebuffer and reads the pixels back. create() must succeed
 * before attach(), which needs its context and target size; the attached world must outlive this
 * object or be replaced by another attach().
 */
#include "frontend/render/OffscreenRenderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

OffscreenRenderer::~OffscreenRenderer() {
    if (world_) world_->system<engine::RenderSystem>().setBackend(nullptr);
}

bool OffscreenRenderer::create(int width, int height, std::string& error) {
    if (!context_.create(EglContext::Api::DesktopCore33, error)) return false;
    if (!target_.create(width, height)) {
        error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                " framebuffer";
        return false;
    }
    return true;
}

bool OffscreenRenderer::attach(engine::World& world, const std::filesystem::path& shaderFolder,
                               std::string& error) {
    auto renderer = std::make_unique<GlRenderer>(world);
    // Failing here leaves the previous renderer and world attached.
    if (!renderer->init(shaderFolder, GlslDialect::Desktop330, error)) return false;
    // The old world holds a raw pointer to the old renderer, which the next line destroys, so it
    // is detached first.
    if (world_) world_->system<engine::RenderSystem>().setBackend(nullptr);
    renderer_ = std::move(renderer);
    world_ = &world;
    const engine::Vec2 size(static_cast<float>(target_.width()),
                            static_cast<float>(target_.height()));
    world.system<engine::RenderSystem>().setScreenSize(size);
    world.system<engine::UiSystem>().setScreenSize(size);
    world.system<engine::RenderSystem>().setBackend(renderer_.get());
    // The renderer draws into whichever framebuffer is bound when the world renders.
    target_.bind();
    return true;
}

void OffscreenRenderer::readRgb(std::vector<uint8_t>& out) const {
    target_.bind();
    RenderTarget::readRgb(target_.width(), target_.height(), out);
}
