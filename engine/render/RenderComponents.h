#pragma once

namespace engine {

class Registry;

/// Registers Camera, MeshRenderer, Light, ParticleEmitter and MiniMapMarker under their type
/// names.
void registerRenderComponents(Registry& registry);

}  // namespace engine
