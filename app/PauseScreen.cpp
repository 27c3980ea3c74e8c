/*
 * Stops time and hides the playing controls while the panel is enabled, and ends that along two
 * paths. Resume gives back the HUD items and the joystick itself, then disables the panel, whose
 * onDisable brings back the level canvases. Retry and Home leave the panel up, restart time and
 * load a scene after a delay.
 */
#include "app/PauseScreen.h"

#include "app/PanelExits.h"
#include "core/Constant.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/AdService.h"
#include "player/HUD.h"

namespace {
constexpr float kLeaveDelay = 2;

void setActive(engine::SceneObject* o, bool active) {
    if (o) o->setActive(active);
}
}  // namespace

// Switches the first child and not the tagged canvas, which keeps its own state; a canvas without
// children is passed over, having no child 0.
void PauseScreen::showLevelCanvases(bool show) {
    // Hidden canvases are looked for too, or a resume could not find the ones it hid.
    for (engine::SceneObject* canvas : world().findAllWithTag(Constant::TAG::LVL_CANVAS, !show))
        if (canvas->childCount() > 0) canvas->child(0).setActive(show);
}

void PauseScreen::onEnable() {
    world().time().setTimeScale(0);
    showLevelCanvases(false);
    if (HUD* hud = PanelExits::hud(world())) hud->DisableSounds();
    setActive(hudItem, false);
    setActive(Joystick, false);
}

void PauseScreen::onDisable() {
    // Comes before the check below because time belongs to the world, not the scene: a scene
    // loaded while paused would otherwise begin at scale 0.
    world().time().setTimeScale(1);
    // A scene load takes the panel down with everything else: nothing left to give back.
    if (PanelExits::leavingWithScene(object())) return;
    showLevelCanvases(true);
    if (HUD* hud = PanelExits::hud(world())) hud->EnableSounds();
}

void PauseScreen::OnResumePressed() {
    world().time().setTimeScale(1);
    // onDisable does not restore these two, so a new way of closing the panel must restore them as
    // well.
    setActive(hudItem, true);
    setActive(Joystick, true);
    object().setActive(false);
    if (HUD* hud = PanelExits::hud(world())) hud->EnableSounds();
}

void PauseScreen::OnRetryPressed() {
    world().time().setTimeScale(1);
    world().system<engine::AdService>().requestInterstitial();
    PanelExits::showWaiting(waitBG, Desc);
    invoke("LoadGamePlay", kLeaveDelay);
}

void PauseScreen::OnHomePressed() {
    world().time().setTimeScale(1);
    PanelExits::showWaiting(waitBG, Desc);
    invoke("LoadMenu", kLeaveDelay);
}

void PauseScreen::LoadGamePlay() {
    PanelExits::loadScene(world(), Constant::SCENE::GAME_PLAY);
}

void PauseScreen::LoadMenu() {
    PanelExits::loadScene(world(), Constant::SCENE::MAIN_MENU);
}

void PauseScreen::describe(engine::Description<PauseScreen>& d) {
    d.field("hudItem", &PauseScreen::hudItem)
        .field("waitBG", &PauseScreen::waitBG)
        .field("Desc", &PauseScreen::Desc)
        .field("Joystick", &PauseScreen::Joystick)
        .op("OnResumePressed", &PauseScreen::OnResumePressed)
        .op("OnRetryPressed", &PauseScreen::OnRetryPressed)
        .op("OnHomePressed", &PauseScreen::OnHomePressed)
        .op("LoadGamePlay", &PauseScreen::LoadGamePlay)
        .op("LoadMenu", &PauseScreen::LoadMenu);
}
