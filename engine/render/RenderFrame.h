#pragma once
#include <cstdint>
#include <span>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class MeshRenderer;
class Light;
class ParticleEmitter;
class MiniMapMarker;

/// What the backend draws in one frame: the enabled components on active objects, with no
/// nulls. The spans point into the render system's lists and are valid only during drawFrame.
struct RenderFrame {
    uint64_t frame = 0;
    Vec2 screenSize{0};
    /// Lowest depth first; each draws into its own viewport rectangle.
    std::span<Camera* const> cameras;
    std::span<MeshRenderer* const> renderers;
    std::span<Light* const> lights;
    std::span<ParticleEmitter* const> emitters;
    std::span<MiniMapMarker* const> markers;
};

}  // namespace engine
