#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/render/EglContext.h"
#include "frontend/render/GlRenderer.h"
#include "frontend/render/RenderTarget.h"

namespace engine {
class World;
}

/// Renders a world with no display: an EGL surfaceless OpenGL 3.3 context, a framebuffer
/// object of a fixed size and the GL renderer plugged into the world's render system. Destroy
/// it before the world it is attached to.
class OffscreenRenderer {
public:
    OffscreenRenderer() = default;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;
    ~OffscreenRenderer();

    /// The context and the framebuffer; false with `error` set when EGL or GL is unavailable.
    bool create(int width, int height, std::string& error);
    /// Builds the renderer for `world` and makes it the world's render backend, with the
    /// screen size set to the framebuffer's.
    bool attach(engine::World& world, const std::filesystem::path& shaderFolder,
                std::string& error);
    /// The last frame as RGB8, top row first.
    void readRgb(std::vector<uint8_t>& out) const;
    GlRenderer* renderer() { return renderer_.get(); }
    int width() const { return target_.width(); }
    int height() const { return target_.height(); }

private:
    EglContext context_;
    RenderTarget target_;
    std::unique_ptr<GlRenderer> renderer_;
    engine::World* world_ = nullptr;
};
