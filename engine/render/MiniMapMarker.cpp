/*
 * Describes a marker's three fields and keeps it registered with its world's RenderSystem while
 * enabled; on disable it is removed if that system is found.
 */
#include "engine/render/MiniMapMarker.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MiniMapMarker::describe(Description<MiniMapMarker>& d) {
    d.field("active", &MiniMapMarker::active);
    d.field("icon", &MiniMapMarker::icon);
    d.field("color", &MiniMapMarker::color);
}

void MiniMapMarker::onEnable() {
    world().system<RenderSystem>().addMarker(*this);
}

void MiniMapMarker::onDisable() {
    if (auto* s = world().findSystem<RenderSystem>()) s->removeMarker(*this);
}

}  // namespace engine
