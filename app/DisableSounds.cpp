/*
 * Passes its own enable and disable on to the scene's HUD, looked up afresh each time; without a
 * tagged object or a HUD on it, nothing happens.
 */
#include "app/DisableSounds.h"

#include "core/Constant.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "player/HUD.h"

namespace {
HUD* sceneHud(engine::World& world) {
    engine::SceneObject* o = world.findWithTag(Constant::TAG::HUD);
    return o ? o->getComponent<HUD>() : nullptr;
}
}  // namespace

void DisableSounds::onEnable() {
    if (HUD* hud = sceneHud(world())) hud->DisableSounds();
}

void DisableSounds::onDisable() {
    if (HUD* hud = sceneHud(world())) hud->EnableSounds();
}
