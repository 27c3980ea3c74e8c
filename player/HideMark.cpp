/*
 * Clears the marker flag on each enable; without a marker nothing happens.
 */
#include "player/HideMark.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MiniMapMarker.h"

void HideMark::onEnable() {
    if (auto* marker = object().getComponent<engine::MiniMapMarker>()) marker->active = false;
}
