/*
 * Looks up the HUD by tag on each call and keeps no state, so the helpers hold nothing from a
 * scene already unloaded.
 */
#include "app/PanelExits.h"

#include "core/Constant.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "player/HUD.h"

HUD* PanelExits::hud(engine::World& world) {
    engine::SceneObject* o = world.findWithTag(Constant::TAG::HUD);
    return o ? o->getComponent<HUD>() : nullptr;
}

void PanelExits::showWaiting(engine::SceneObject* waitBG, engine::SceneObject* desc) {
    if (waitBG) waitBG->setActive(true);
    if (desc) desc->setActive(false);
}

void PanelExits::loadScene(engine::World& world, const std::string& scene) {
    world.system<engine::SceneManager>().loadScene(scene);
}

// Starts at the object itself and climbs to the root, so a queued destroy on a distant parent
// counts too.
bool PanelExits::leavingWithScene(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->parent())
        if (o->destroyQueued()) return true;
    return false;
}
