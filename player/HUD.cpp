#include "player/HUD.h"

#include "core/Constant.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/RigidBody.h"
#include "player/CameraFollowExample.h"
#include "player/Controller3DExample.h"

void HUD::LevelFailed(float delay) {
    if (isLevelWon) return;
    disableCountrols();
    Constant::LevelWinFailDone = true;
    if (HUDITems) HUDITems->setActive(false);
    invoke("showLevelFailPopup", delay);
}

void HUD::showLevelFailPopup() {
    if (LevelFailScreen) LevelFailScreen->setActive(true);
    if (hitOverlay && hitOverlay->activeSelf()) hitOverlay->setActive(false);
    world().time().setTimeScale(1);
}

void HUD::disableCountrols() {
    engine::SceneObject* player = world().findWithTag(Constant::TAG::PLAYER);
    if (player) {
        if (auto* body = player->getComponent<engine::RigidBody>()) world().destroy(*body);
        auto* movement = player->getComponent<Controller3DExample>();
        if (movement && movement->mainCamera)
            if (auto* cameraAnimator = movement->mainCamera->getComponent<engine::Animator>())
                cameraAnimator->setEnabled(false);
        if (movement) movement->setEnabled(false);
        if (auto* mover = player->getComponent<engine::CharacterMover>()) mover->setEnabled(false);
    }
    if (playerCam) playerCam->setEnabled(false);
    if (joyStick) joyStick->setActive(false);
    if (HUDITems) HUDITems->setActive(false);
    if (player)
        if (auto* source = player->getComponent<engine::AudioSource>()) source->setEnabled(false);
}

void HUD::describe(engine::Description<HUD>& d) {
    d.field("playerCam", &HUD::playerCam)
        .field("LevelFailScreen", &HUD::LevelFailScreen)
        .field("HUDITems", &HUD::HUDITems)
        .field("joyStick", &HUD::joyStick)
        .field("hitOverlay", &HUD::hitOverlay)
        .field("isLevelWon", &HUD::isLevelWon)
        .op("LevelFailed", &HUD::LevelFailed)
        .op("showLevelFailPopup", &HUD::showLevelFailPopup)
        .op("disableCountrols", &HUD::disableCountrols);
}
