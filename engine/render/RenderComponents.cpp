/*
 * Ties the render component classes to the type names a registry knows them by; a component type
 * missing from this list is not registered here.
 */
#include "engine/render/RenderComponents.h"

#include "engine/data/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MiniMapMarker.h"
#include "engine/render/ParticleEmitter.h"

namespace engine {

void registerRenderComponents(Registry& registry) {
    registry.add<Camera>("Camera");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<Light>("Light");
    registry.add<ParticleEmitter>("ParticleEmitter");
    registry.add<MiniMapMarker>("MiniMapMarker");
}

}  // namespace engine
