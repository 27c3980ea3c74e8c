/*
 * Runs the on-screen side of a level: its descriptions, buttons, tutorials, alerts and ending. A
 * level ends through ShowLevelWin or LevelFailed; both take the controls away with
 * disableCountrols and set Constant::LevelWinFailDone, and isLevelWon turns away a repeated win or
 * a later call to LevelFailed. The door buttons share doorManual, so a show call has to name the
 * door before OpenDoor or CloseDoor has one to act on. The hide and door tutorials stop the game
 * through the world's time scale, and separate methods set it back to 1.
 */
#include "player/HUD.h"

#include "ai/AlertIndicator.h"
#include "app/LevelComplete.h"
#include "app/SoundManager.h"
#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/RigidBody.h"
#include "engine/services/AdService.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "player/AssistantText.h"
#include "player/CameraFollowExample.h"
#include "player/Controller3DExample.h"
#include "player/HintManager.h"
#include "world/DoorManual.h"

namespace {
// Longer descriptions do not fit the panel at the configured size.
constexpr size_t kNormalSizingLimit = 100;
constexpr float kTutorialHideButtonDelay = 8;
constexpr float kTutorialNeighbourSpeed = 6;

// References may be left unset: a null object is skipped, so callers need no check of their own.
void setActive(engine::SceneObject* o, bool active) {
    if (o) o->setActive(active);
}
}  // namespace

void HUD::start() {
    // On level 1 the run button keeps the state the scene gave it; on other levels it is switched
    // on.
    if (Constant::CurrLevel != 1) setActive(runBtn, true);
    world().system<engine::AdService>().requestInterstitial();
    soundMgr = world().findObjectOfType<SoundManager>();
    // The flag is shared state outside this object, so it has to be cleared here or the level
    // would begin marked as finished.
    Constant::LevelWinFailDone = false;
    showDescriptions();
    playerpos = world().findWithTag(Constant::TAG::PLAYER);
}

// DescText1 gets the current level's text and DescText2 the next one's: on level 3 they show
// levels 3 and 4. A level without a text leaves its widget unchanged.
void HUD::showDescriptions() {
    const int level = LevelSpawner::currentLevel;
    if (const std::string* text = AssistantText::levelDescription(level); text && DescText1) {
        // size() counts bytes: a text of 100 keeps the configured size, one of 101 switches to
        // best fit.
        if (text->size() > kNormalSizingLimit) DescText1->setBestFit(true);
        DescText1->setText(*text);
    }
    if (const std::string* next = AssistantText::levelDescription(level + 1); next && DescText2)
        DescText2->setText(*next);
}

void HUD::ShowLevelWin() {
    if (isLevelWon) return;
    // Level 14 and survival mode swap the Next button for Home. The swap is made before the panel
    // opens, so the wrong button is not seen.
    if (Constant::CurrLevel == 14 || Constant::survivalMode)
        if (auto* panel =
                LevelWinScreen ? LevelWinScreen->getComponent<LevelComplete>() : nullptr) {
            setActive(panel->Nextbtn, false);
            setActive(panel->Homebtn, true);
        }
    isLevelWon = true;
    disableCountrols();
    Constant::LevelWinFailDone = true;
    setActive(HUDITems, false);
    setActive(LevelWinScreen, true);
}

// Controls and HUD items go at once; only the panel waits for the delay.
void HUD::LevelFailed(float delay) {
    if (isLevelWon) return;
    disableCountrols();
    Constant::LevelWinFailDone = true;
    setActive(HUDITems, false);
    // The method is named by a string, so renaming it means changing this string too.
    invoke("showLevelFailPopup", delay);
}

void HUD::showLevelFailPopup() {
    setActive(LevelFailScreen, true);
    // ShowHitOverlay leaves the overlay on, and this is the one place in the class that takes it
    // down.
    if (hitOverlay && hitOverlay->activeSelf()) hitOverlay->setActive(false);
    world().time().setTimeScale(1);
}

// Nothing in this class reverses these steps, and the rigid body is destroyed rather than
// disabled, so call it only when play is over.
void HUD::disableCountrols() {
    engine::SceneObject* player = world().findWithTag(Constant::TAG::PLAYER);
    if (player) {
        if (auto* body = player->getComponent<engine::RigidBody>()) world().destroy(*body);
        auto* movement = player->getComponent<Controller3DExample>();
        // The camera is reached through the movement component, so without that component its
        // animator is left running.
        if (movement && movement->mainCamera)
            if (auto* cameraAnimator = movement->mainCamera->getComponent<engine::Animator>())
                cameraAnimator->setEnabled(false);
        if (movement) movement->setEnabled(false);
        if (auto* mover = player->getComponent<engine::CharacterMover>()) mover->setEnabled(false);
    }
    // Outside the player check on purpose of order: the follow camera and joystick go off even
    // when no tagged player is found.
    if (playerCam) playerCam->setEnabled(false);
    setActive(joyStick, false);
    setActive(HUDITems, false);
    if (player)
        if (auto* source = player->getComponent<engine::AudioSource>()) source->setEnabled(false);
}

void HUD::OnPausePressed() {
    setActive(PauseScreen, true);
}

// The shake lasts 1 second with a strength of 3 on each axis. Without a camera the overlay still
// appears.
void HUD::ShowHitOverlay() {
    auto* movement = playerpos ? playerpos->getComponent<Controller3DExample>() : nullptr;
    if (movement && movement->mainCamera)
        engine::Tween::shakeRotation(movement->mainCamera->transform(), 1, {3, 3, 3});
    setActive(hitOverlay, true);
}

void HUD::ShowAlertMsg(float AlertStop) {
    if (AlertObj) AlertObj->ShowAlert();
    invoke("StopAlertMsg", AlertStop);
}

// Ends the alert when the delay set by ShowAlertMsg runs out, or at once when called directly.
void HUD::StopAlertMsg() {
    if (AlertObj) AlertObj->StopAlert();
}

void HUD::DisableSounds() {
    // The sound manager's source is picked out first so that the loop can pass over it. Without a
    // sound manager this is null and the loop silences every enabled source it finds.
    engine::AudioSource* own =
        soundMgr ? soundMgr->object().getComponent<engine::AudioSource>() : nullptr;
    // Sources already off are neither touched nor recorded. A second call before EnableSounds
    // therefore adds just those that came on in between.
    for (engine::AudioSource* source : world().findObjectsOfType<engine::AudioSource>())
        if (source != own && source->enabled()) {
            source->setEnabled(false);
            silenced_.emplace_back(source);
        }
    // Switched on even if it was off before the mute.
    if (own) own->setEnabled(true);
}

// Deliberately narrower than "enable every source that is off": loops the game had switched off
// on purpose (the walking and running loops while standing, the heartbeat while not hidden, the
// alert beep after the alert) would otherwise start playing on resume. Only the sources the
// mute itself silenced come back.
void HUD::EnableSounds() {
    // A source may have been destroyed since the mute; its weak reference then gives null and is
    // skipped.
    for (const auto& ref : silenced_)
        if (engine::AudioSource* source = ref.get()) source->setEnabled(true);
    // Emptying the list makes a repeated call do nothing and lets the next mute start afresh.
    silenced_.clear();
}

namespace {
// Goes from the tagged hint object through its HintManager to the lit icon, and gives null if a
// link is absent.
engine::SceneObject* hintIcon(engine::World& world) {
    engine::SceneObject* hints = world.findWithTag(Constant::TAG::HINT);
    HintManager* manager = hints ? hints->getComponent<HintManager>() : nullptr;
    return manager ? manager->onIcon : nullptr;
}
}  // namespace

void HUD::DisableDialogue() {
    engine::SceneObject* icon = hintIcon(world());
    auto* dialogue = icon ? icon->getComponent<engine::AudioSource>() : nullptr;
    // With nothing playing, both the source and the icon's animator stay as they are.
    if (!dialogue || !dialogue->isPlaying()) return;
    dialogue->setEnabled(false);
    if (auto* animator = icon->getComponent<engine::Animator>()) animator->setEnabled(false);
}

void HUD::EnableDialogue() {
    engine::SceneObject* icon = hintIcon(world());
    auto* dialogue = icon ? icon->getComponent<engine::AudioSource>() : nullptr;
    // Acts on the audio source alone; the icon's animator is not touched here.
    if (dialogue && !dialogue->isActiveAndEnabled()) dialogue->setEnabled(true);
}

void HUD::EnableHideTutorialPanel() {
    world().time().setTimeScale(0);
    setActive(hideTutorial, true);
}

// HideTutorial and hideTutorial are two separate objects whose names differ only in the first
// letter's case. This method works on HideTutorial, while EnableHideTutorialPanel and
// DisableHideTutorialPanelUpdated work on hideTutorial.
void HUD::DisableHideTutorialPanel() {
    // Time has to run again for the routine started below, since its wait counts scaled seconds.
    world().time().setTimeScale(1);
    if (neighborObj)
        if (auto* agent = neighborObj->getComponent<engine::NavAgent>())
            agent->speed = kTutorialNeighbourSpeed;
    setActive(HideTutorial, false);
    startRoutine(enableTutorialHideButton(), "enableTutorialHideButton");
}

engine::Routine HUD::enableTutorialHideButton() {
    co_await wait(kTutorialHideButtonDelay);
    setActive(HideTutorial, true);
}

// Leaves the time scale alone; DisableHideTutorialPanel is the one that sets it back to 1.
void HUD::DisableHideTutorialPanelUpdated() {
    setActive(hideTutorial, false);
}

void HUD::ShowDoorOpenBtn(DoorManual* dManual) {
    // Both door buttons use this one pointer, so the latest show call decides which door they act
    // on.
    doorManual = dManual;
    setActive(doorOpenBtn, true);
}

// doorManual stays set, so the last door named is still the target after the button has gone.
void HUD::HideDoorOpenBtn() {
    setActive(doorOpenBtn, false);
}

void HUD::ShowDoorCloseBtn(DoorManual* dManual) {
    doorManual = dManual;
    setActive(doorCloseBtn, true);
}

void HUD::HideDoorCloseBtn() {
    setActive(doorCloseBtn, false);
}

// OpenDoor is what starts time again; hideDoorOpenTutorial only removes the panel.
void HUD::showDoorOpenTutorial(DoorManual* dManual) {
    doorManual = dManual;
    setActive(DoorOpenTutorialPanel, true);
    world().time().setTimeScale(0);
}

void HUD::hideDoorOpenTutorial() {
    setActive(DoorOpenTutorialPanel, false);
}

void HUD::OpenDoor() {
    // Set on each press, whether or not the tutorial had stopped time.
    world().time().setTimeScale(1);
    if (DoorOpenTutorialPanel && DoorOpenTutorialPanel->activeInHierarchy())
        DoorOpenTutorialPanel->setActive(false);
    if (doorManual) doorManual->OpenDoorByPlayer();
    // Plays even when no door has been named.
    if (soundMgr) soundMgr->PlaySound(SoundManager::SoundEfect::OPEN_DOOR);
}

void HUD::CloseDoor() {
    if (doorManual) doorManual->CloseDoorByPlayer();
    if (soundMgr) soundMgr->PlaySound(SoundManager::SoundEfect::CLOSE_DOOR);
}

void HUD::EnableUnlockKeyBtn() {
    setActive(keyUnlockBtn, true);
}

void HUD::DisableUnlockKeyBtn() {
    setActive(keyUnlockBtn, false);
}

void HUD::HideWaitingBg() {
    setActive(WaitingBG, false);
}

// The operations that take a DoorManual are not registered by name. Neither are soundMgr and
// playerpos, which start looks up, nor doorManual, which the show calls set.
void HUD::describe(engine::Description<HUD>& d) {
    d.field("DescText1", &HUD::DescText1)
        .field("DescText2", &HUD::DescText2)
        .field("playerCam", &HUD::playerCam)
        .field("LevelWinScreen", &HUD::LevelWinScreen)
        .field("LevelFailScreen", &HUD::LevelFailScreen)
        .field("PauseScreen", &HUD::PauseScreen)
        .field("HUDITems", &HUD::HUDITems)
        .field("WaitingBG", &HUD::WaitingBG)
        .field("joyStick", &HUD::joyStick)
        .field("runBtn", &HUD::runBtn)
        .field("hideTutorial", &HUD::hideTutorial)
        .field("HideTutorial", &HUD::HideTutorial)
        .field("DoorOpenTutorialPanel", &HUD::DoorOpenTutorialPanel)
        .field("doorOpenBtn", &HUD::doorOpenBtn)
        .field("doorCloseBtn", &HUD::doorCloseBtn)
        .field("keyUnlockBtn", &HUD::keyUnlockBtn)
        .field("interactionBtn", &HUD::interactionBtn)
        .field("neighborObj", &HUD::neighborObj)
        .field("hitOverlay", &HUD::hitOverlay)
        .field("AlertObj", &HUD::AlertObj)
        .field("isLevelWon", &HUD::isLevelWon)
        .op("ShowLevelWin", &HUD::ShowLevelWin)
        .op("LevelFailed", &HUD::LevelFailed)
        .op("showLevelFailPopup", &HUD::showLevelFailPopup)
        .op("disableCountrols", &HUD::disableCountrols)
        .op("OnPausePressed", &HUD::OnPausePressed)
        .op("ShowHitOverlay", &HUD::ShowHitOverlay)
        .op("ShowAlertMsg", &HUD::ShowAlertMsg)
        .op("StopAlertMsg", &HUD::StopAlertMsg)
        .op("DisableSounds", &HUD::DisableSounds)
        .op("EnableSounds", &HUD::EnableSounds)
        .op("DisableDialogue", &HUD::DisableDialogue)
        .op("EnableDialogue", &HUD::EnableDialogue)
        .op("EnableHideTutorialPanel", &HUD::EnableHideTutorialPanel)
        .op("DisableHideTutorialPanel", &HUD::DisableHideTutorialPanel)
        .op("DisableHideTutorialPanelUpdated", &HUD::DisableHideTutorialPanelUpdated)
        .op("HideDoorOpenBtn", &HUD::HideDoorOpenBtn)
        .op("HideDoorCloseBtn", &HUD::HideDoorCloseBtn)
        .op("hideDoorOpenTutorial", &HUD::hideDoorOpenTutorial)
        .op("OpenDoor", &HUD::OpenDoor)
        .op("CloseDoor", &HUD::CloseDoor)
        .op("EnableUnlockKeyBtn", &HUD::EnableUnlockKeyBtn)
        .op("DisableUnlockKeyBtn", &HUD::DisableUnlockKeyBtn)
        .op("HideWaitingBg", &HUD::HideWaitingBg)
        .routine("enableTutorialHideButton", &HUD::enableTutorialHideButton);
}
