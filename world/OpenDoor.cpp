/*
 * Turns two door leaves in opposite directions, for the neighbour and for the player. The
 * neighbour's triggers are gated by doorValue, the player's calls by isActionCompleted, which
 * ResetState clears after a delay. The four DoorTrigger methods neither read nor write doorValue,
 * so whoever calls them has to test and set it, as the trigger handlers here do.
 */
#include "world/OpenDoor.h"

#include "app/SoundManager.h"
#include "core/Constant.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "player/HUD.h"

namespace {
constexpr float kPlayerTurnSeconds = 2.5f;
constexpr float kNeighbourTurnSeconds = 1;
constexpr float kPlayerTurnGuard = 1.7f;

void turnLeaf(engine::SceneObject* leaf, float degrees, float seconds) {
    if (!leaf) return;
    // The goal is the present yaw plus the given degrees: a leaf at 30 turned by -90 heads for
    // -60. The other two angles are kept.
    const engine::Vec3 e = leaf->transform().eulerAngles();
    engine::Tween::rotate(leaf->transform(), engine::Vec3(e.x, e.y + degrees, e.z), seconds);
}

// The sound manager is reached through the tagged HUD; if any link is missing, the door turns
// silently.
void playThroughHud(engine::World& world, SoundManager::SoundEfect sound) {
    engine::SceneObject* hudObject = world.findWithTag(Constant::TAG::HUD);
    HUD* hud = hudObject ? hudObject->getComponent<HUD>() : nullptr;
    if (hud && hud->soundMgr) hud->soundMgr->PlaySound(sound);
}
}  // namespace

// One signed angle serves both leaves: -90 turns the left by -90 and the right by +90, and 90
// brings both back.
void OpenDoor::turn(float leftDegrees, float seconds) {
    turnLeaf(leftDoor, leftDegrees, seconds);
    turnLeaf(RightDoor, -leftDegrees, seconds);
}

// A call made while the flag is set is dropped, not queued, so the caller has to ask again after
// ResetState.
void OpenDoor::playerTurn(float leftDegrees) {
    if (isActionCompleted) return;
    isActionCompleted = true;
    turn(leftDegrees, kPlayerTurnSeconds);
    invoke("ResetState", kPlayerTurnGuard);
}

void OpenDoor::DoorTrigger() {
    playerTurn(-90);
}

void OpenDoor::DoorTriggerClose() {
    playerTurn(90);
}

// Skips the player's guard and plays its own sound; the player's turns play none here.
void OpenDoor::DoorTriggerNeighbour() {
    turn(-90, kNeighbourTurnSeconds);
    playThroughHud(world(), SoundManager::SoundEfect::OPEN_DOOR);
}

void OpenDoor::DoorTriggerCloseNeighbour() {
    turn(90, kNeighbourTurnSeconds);
    playThroughHud(world(), SoundManager::SoundEfect::CLOSE_DOOR);
}

void OpenDoor::ResetState() {
    isActionCompleted = false;
}

// Both handlers share doorValue with other callers. If the door was already opened and set to 1,
// his entry does nothing, but his exit still closes it and sets 0.
void OpenDoor::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::ENEMY) || doorValue != 0) return;
    world().log().info("OPening the door");
    DoorTriggerNeighbour();
    doorValue = 1;
}

void OpenDoor::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::ENEMY) || doorValue != 1) return;
    world().log().info("Closing the door");
    DoorTriggerCloseNeighbour();
    doorValue = 0;
}

void OpenDoor::describe(engine::Description<OpenDoor>& d) {
    d.field("leftDoor", &OpenDoor::leftDoor)
        .field("RightDoor", &OpenDoor::RightDoor)
        .field("doorValue", &OpenDoor::doorValue)
        .field("isActionCompleted", &OpenDoor::isActionCompleted)
        .op("DoorTrigger", &OpenDoor::DoorTrigger)
        .op("DoorTriggerClose", &OpenDoor::DoorTriggerClose)
        .op("DoorTriggerNeighbour", &OpenDoor::DoorTriggerNeighbour)
        .op("DoorTriggerCloseNeighbour", &OpenDoor::DoorTriggerCloseNeighbour)
        .op("ResetState", &OpenDoor::ResetState);
}
