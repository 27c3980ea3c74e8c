/*
 * Silences the HUD on opening, then leaves the gameplay scene in two steps: a button handler puts
 * up the waiting background and requests an interstitial, and a delayed call loads the scene.
 */
#include "app/LevelFail.h"

#include "app/PanelExits.h"
#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/services/AdService.h"
#include "player/HUD.h"

namespace {
constexpr float kLeaveDelay = 2;
}

void LevelFail::onEnable() {
    // In a scene without a tagged HUD the pointer is null, and the panel opens without silencing
    // anything.
    if (HUD* hud = PanelExits::hud(world())) hud->DisableSounds();
}

void LevelFail::OnRetryPressed() {
    PanelExits::showWaiting(waitBG, Desc);
    world().system<engine::AdService>().requestInterstitial();
    // The string is the name under which describe registers the operation, so rename both
    // together.
    invoke("LoadGamePlay", kLeaveDelay);
}

void LevelFail::OnHomePressed() {
    PanelExits::showWaiting(waitBG, Desc);
    world().system<engine::AdService>().requestInterstitial();
    invoke("LoadMenu", kLeaveDelay);
}

void LevelFail::LoadGamePlay() {
    PanelExits::loadScene(world(), Constant::SCENE::GAME_PLAY);
}

void LevelFail::LoadMenu() {
    PanelExits::loadScene(world(), Constant::SCENE::MAIN_MENU);
}

void LevelFail::describe(engine::Description<LevelFail>& d) {
    d.field("waitBG", &LevelFail::waitBG)
        .field("Desc", &LevelFail::Desc)
        .op("OnRetryPressed", &LevelFail::OnRetryPressed)
        .op("OnHomePressed", &LevelFail::OnHomePressed)
        .op("LoadGamePlay", &LevelFail::LoadGamePlay)
        .op("LoadMenu", &LevelFail::LoadMenu);
}
