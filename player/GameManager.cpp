/*
 * Runs hiding and unhiding, and keeps the door keys and the game state. HidePlayer flips the
 * shared flag AlertComponent::hidePlayer and clears `ActionCompleted`; update then glides the
 * camera holder to the hiding place or back, and sets `ActionCompleted` on arrival. Joystick,
 * camera collider and walking speed are taken away when hiding begins and come back only when the
 * glide out has ended. ChangeState sets the flag and the button directly, without starting a
 * glide.
 */
#include "player/GameManager.h"

#include <algorithm>

#include "ai/AlertComponent.h"
#include "app/SoundManager.h"
#include "core/Constant.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/Controller3DExample.h"
#include "player/HUD.h"
#include "player/PlayerController.h"

namespace {
// The glide ends within this distance of its goal.
constexpr float kArriveDistance = 0.3f;
constexpr float kGlideInRate = 2;
constexpr float kGlideOutRate = 1;
const engine::Vec3 kCameraHolderOffset{0, 2, 0};
}  // namespace

void GameManager::start() {
    // The glide moves the camera's parent, not the camera itself. If there is none, update returns
    // at once and no glide ever completes.
    if (engine::SceneObject* cam = world().findWithTag("MainCamera")) camObject = cam->parent();
    HUD = world().findWithTag(Constant::TAG::HUD);
    soundMgr = world().findObjectOfType<SoundManager>();
}

void GameManager::update() {
    if (ActionCompleted || !camObject) return;
    engine::Transform& holder = camObject->transform();
    const float dt = world().time().deltaTime();
    // The flag gives the direction: set, the holder goes to `movingPosition`; cleared, it goes
    // back to `previousPosition`, provided `clicked` is still set from the hiding.
    if (AlertComponent::hidePlayer) {
        const engine::Vec3 from = holder.position();
        if (glm::distance(from, movingPosition) > kArriveDistance) {
            // Each frame covers a share of the distance left: at 0.02 s that is 4 percent, so 0.08
            // of 2 units. The steps shrink towards the goal, which is why a distance test ends the
            // glide. The cap at 1 keeps a frame longer than half a second from overshooting.
            holder.setPosition(glm::mix(from, movingPosition, std::min(1.0f, kGlideInRate * dt)));
        } else {
            holder.setPosition(movingPosition);
            ActionCompleted = true;
        }
    } else if (clicked) {
        const engine::Vec3 from = holder.position();
        if (glm::distance(from, previousPosition) > kArriveDistance) {
            holder.setPosition(
                glm::mix(from, previousPosition, std::min(1.0f, kGlideOutRate * dt)));
        } else {
            ActionCompleted = true;
            // Back on the player's shoulders, wherever the glide started from.
            holder.setLocalPosition(kCameraHolderOffset);
            if (joyStick) joyStick->setActive(true);
            setCamCollider(true);
            clicked = false;
            // Walking resumes at this fixed speed, not at the one the player had before hiding.
            setPlayerSpeed(3);
        }
    }
}

// A tap during a glide is ignored. Otherwise hideNow could store a point halfway along the glide
// as the place to return to.
void GameManager::HidePlayer() {
    if (!ActionCompleted) return;
    if (!AlertComponent::hidePlayer)
        hideNow();
    else
        unhideNow();
}

// The goal must already have been given through GetPosition, since the glide starts with the next
// update.
void GameManager::hideNow() {
    if (soundMgr) soundMgr->PlaySound(SoundManager::SoundEfect::HIDE);
    setHudAudio(true);
    // A world position, taken before the glide moves the holder; the way out leads back to it.
    if (camObject) previousPosition = camObject->transform().position();
    if (bobbing) bobbing->setSpeed(0);
    setPlayerSpeed(0);
    setCamCollider(false);
    ActionCompleted = false;
    clicked = true;
    // Also read outside this class: CheckPlayerMovement does not send the neighbour while it is
    // set.
    AlertComponent::hidePlayer = true;
    showButton(unHide);
    if (joyStick) joyStick->setActive(false);
    if (AlertComponent* alert = neighbourAlert()) alert->StopLookingForTarget();
    if (HideText) HideText->setText("Enemy is around so be careful");
    if (hideMode) hideMode->setActive(true);
    if (bgSound) bgSound->setVolume(0.5f);
    world().log().info("Player Has been in hide state");
}

// Starts the way out. `clicked` is still true from hideNow, and update needs it to run the glide;
// the joystick, collider and speed are left for update to restore on arrival.
void GameManager::unhideNow() {
    if (soundMgr) soundMgr->PlaySound(SoundManager::SoundEfect::UNHIDE);
    setHudAudio(false);
    if (player)
        if (auto* mover = player->getComponent<Controller3DExample>())
            if (mover->breathing) mover->breathing->setEnabled(true);

    engine::SceneObject* tagged = world().findWithTag(Constant::TAG::PLAYER);
    PlayerController* tutorial = tagged ? tagged->getComponent<PlayerController>() : nullptr;
    // This branch returns before the bobbing, `hideMode` and music volume are reset. Setting the
    // value to 0 sends the next unhide down the ordinary path. `::HUD` names the class, because
    // the member HUD hides it here.
    if (tutorial && tutorial->hideTutorialValue == 1) {
        // The hide tutorial's first unhide: the overlay and the hidden mood stay on.
        if (::HUD* hud = HUD ? HUD->getComponent<::HUD>() : nullptr)
            hud->DisableHideTutorialPanelUpdated();
        ActionCompleted = false;
        showButton(hide);
        AlertComponent::hidePlayer = false;
        tutorial->hideTutorialValue = 0;
        if (AlertComponent* alert = neighbourAlert()) alert->StartLookingForTarget();
        logHiddenFlag();
        return;
    }
    ActionCompleted = false;
    showButton(hide);
    if (bobbing) bobbing->setSpeed(1);
    AlertComponent::hidePlayer = false;
    if (AlertComponent* alert = neighbourAlert()) alert->StartLookingForTarget();
    logHiddenFlag();
    if (hideMode) hideMode->setActive(false);
    if (bgSound) bgSound->setVolume(0.05f);
}

// Stores the goal of the glide in and returns nothing. Update reads it every frame, so a change
// during the glide bends its path.
void GameManager::GetPosition(engine::Vec3 position) {
    movingPosition = position;
}

// Only the presence of the id counts, not the bool stored with it, so adding a key twice changes
// nothing in the answer.
bool GameManager::hasKey(int keyId) const {
    return DoorKeys.count(keyId) != 0;
}

void GameManager::AddKeyToInventory(int keyId) {
    DoorKeys.emplace(keyId, true);
}

// Only UNHIDE and HIDE have effects here; another state is just logged and recorded. Setting the
// same state twice makes the previous state equal to the current one.
void GameManager::ChangeState(GameState state) {
    world().log().info(std::string("ChangeState:: ") + engine::enumName(state));
    previousGameState = currentGameState;
    currentGameState = state;
    AlertComponent* alert = neighbourAlert();
    if (state == GameState::UNHIDE) {
        showButton(hide);
        AlertComponent::hidePlayer = false;
        // Cleared so that update does not glide the camera out; HIDE sets it, so that a later
        // HidePlayer can.
        clicked = false;
        if (joyStick) joyStick->setActive(true);
        if (alert) alert->StartLookingForTarget();
    } else if (state == GameState::HIDE) {
        AlertComponent::hidePlayer = true;
        showButton(unHide);
        clicked = true;
        if (joyStick) joyStick->setActive(false);
        if (alert) alert->StopLookingForTarget();
    }
}

void GameManager::showButton(const std::shared_ptr<const engine::Sprite>& sprite) {
    if (hideBtn) hideBtn->setSprite(sprite);
}

void GameManager::setHudAudio(bool on) {
    if (HUD)
        if (auto* audio = HUD->getComponent<engine::AudioSource>()) audio->setEnabled(on);
}

void GameManager::setCamCollider(bool on) {
    if (camObject)
        if (auto* sphere = camObject->getComponent<engine::SphereCollider>())
            sphere->setEnabled(on);
}

void GameManager::setPlayerSpeed(float speed) {
    if (player)
        if (auto* mover = player->getComponent<Controller3DExample>()) mover->movementSpeed = speed;
}

// Null without a neighbour or without the component on him, so callers test the result before
// using it.
AlertComponent* GameManager::neighbourAlert() const {
    return neighbor ? neighbor->getComponent<AlertComponent>() : nullptr;
}

void GameManager::logHiddenFlag() {
    world().log().info(std::string("Alert Component Value is ") +
                       (AlertComponent::hidePlayer ? "True" : "False"));
}

// `camObject`, HUD and `soundMgr` are not listed because start looks them up in the scene.
void GameManager::describe(engine::Description<GameManager>& d) {
    d.field("player", &GameManager::player)
        .field("neighbor", &GameManager::neighbor)
        .field("hideBtn", &GameManager::hideBtn)
        .field("hide", &GameManager::hide)
        .field("unHide", &GameManager::unHide)
        .field("joyStick", &GameManager::joyStick)
        .field("HideText", &GameManager::HideText)
        .field("hideMode", &GameManager::hideMode)
        .field("bgSound", &GameManager::bgSound)
        .field("bobbing", &GameManager::bobbing)
        .op("HidePlayer", &GameManager::HidePlayer)
        .op("GetPosition", &GameManager::GetPosition)
        .op("AddKeyToInventory", &GameManager::AddKeyToInventory)
        .op("ChangeState", &GameManager::ChangeState)
        .op("SetPreviousGameState", &GameManager::SetPreviousGameState);
}
