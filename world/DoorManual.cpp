/*
 * Runs a door from two sides: the enemy's trigger events call OpenDoor and CloseDoor directly,
 * while the camera's events show or hide HUD buttons that lead to OpenDoorByPlayer and
 * CloseDoorByPlayer. Both share isOpen, which picks the button, and turnLeaf, which moves each
 * leaf. The stored tutorial status goes from 0 to 1 when the lesson is started and to 2 when the
 * player opens a door.
 */
#include "world/DoorManual.h"

#include "core/Constant.h"
#include "core/PreferenceManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "player/HUD.h"

namespace {
constexpr int kTutorialLevel = 2;
constexpr float kTurnSeconds = 1;
// Slightly longer than kTurnSeconds, so the view has finished turning before the tutorial appears.
constexpr float kTutorialDelay = 1.1f;
// Equal to kTurnSeconds, so the doorway blocks again as the leaves finish closing.
constexpr float kBlockAgainDelay = 1;
}  // namespace

void DoorManual::start() {
    mHud = world().findObjectOfType<HUD>();
}

void DoorManual::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& who = other.object();
    if (who.compareTag(Constant::TAG::PLAYER_CAM)) {
        if (Constant::CurrLevel != kTutorialLevel ||
            PreferenceManager::getDoortutorialWatchedStatus(world()) != 0) {
            if (!mHud) return;
            if (isOpen)
                mHud->ShowDoorCloseBtn(this);
            else
                mHud->ShowDoorOpenBtn(this);
            return;
        }
        // The first door of level 2: turn the view to it, then teach the open button.
        const engine::Vec3 from = who.transform().position();
        const engine::Vec3 to =
            doorCollider ? doorCollider->transform().position() : transform().position();
        // Two points that nearly coincide give no direction to look in; the turn is skipped, but
        // the tutorial still follows.
        if (glm::length(to - from) > 1e-4f)
            engine::Tween::rotate(who.transform(), engine::lookRotation(to - from), kTurnSeconds);
        // Stored now and not when the tutorial appears, so entering again within the 1.1 s takes
        // the button branch above.
        PreferenceManager::setDoortutorialWatchedStatus(world(), 1);
        invoke("ShowDoorTutorialByHud", kTutorialDelay);
    } else if (who.compareTag(Constant::TAG::ENEMY)) {
        OpenDoor();
    }
}

void DoorManual::onTriggerExit(engine::Collider& other) {
    engine::SceneObject& who = other.object();
    if (who.compareTag(Constant::TAG::PLAYER_CAM)) {
        if (!mHud) return;
        if (isOpen)
            mHud->HideDoorCloseBtn();
        else
            mHud->HideDoorOpenBtn();
    } else if (who.compareTag(Constant::TAG::ENEMY)) {
        CloseDoor();
    }
}

// The rotation takes a second, but the collider switches at once: an opening leaf stops blocking
// immediately, and a closing one is solid while it swings. An empty pivot is skipped, which allows
// for doors of one leaf.
void DoorManual::turnLeaf(engine::SceneObject* pivot, const engine::Vec3& angles, bool solid) {
    if (!pivot) return;
    engine::Tween::rotate(pivot->transform(), angles, kTurnSeconds).local();
    // The leaf's own collider: on the hinge itself or on the leaf below it.
    if (auto* leaf = pivot->getComponentInChildren<engine::Collider>(true)) leaf->setEnabled(solid);
}

void DoorManual::OpenDoor() {
    isOpen = true;
    // A close still pending would block the doorway under an open door.
    cancelInvoke("EnableDoorCollider");
    if (doorCollider) doorCollider->setEnabled(false);
    turnLeaf(doorPivot, doorPivotOpenValue, false);
    turnLeaf(doorPivot2, doorPivot2OpenValue, false);
}

void DoorManual::CloseDoor() {
    isOpen = false;
    // Closed at 5 s, the doorway blocks at 6 s; if OpenDoor runs at 5.5 s, it cancels this call
    // and the collider stays off.
    invoke("EnableDoorCollider", kBlockAgainDelay);
    turnLeaf(doorPivot, doorPivotCloseValue, true);
    turnLeaf(doorPivot2, doorPivot2CloseValue, true);
}

void DoorManual::OpenDoorByPlayer() {
    // Only status 1 is moved on, so a later tap at status 2 logs no second End event.
    if (PreferenceManager::getDoortutorialWatchedStatus(world()) == 1) {
        PreferenceManager::setDoortutorialWatchedStatus(world(), 2);
        Constant::LogDesignEvent(world(), "Level2:Tutorial:OpenDoor:End");
    }
    OpenDoor();
    if (mHud) {
        // The camera may stay inside the volume after the tap, with no new enter event to choose a
        // button, so the two are swapped here.
        mHud->HideDoorOpenBtn();
        mHud->ShowDoorCloseBtn(this);
    }
}

void DoorManual::CloseDoorByPlayer() {
    CloseDoor();
    if (mHud) {
        mHud->HideDoorCloseBtn();
        mHud->ShowDoorOpenBtn(this);
    }
}

void DoorManual::ShowDoorTutorialByHud() {
    Constant::LogDesignEvent(world(), "Level2:Tutorial:OpenDoor:Start");
    if (mHud) mHud->showDoorOpenTutorial(this);
}

void DoorManual::EnableDoorCollider() {
    if (doorCollider) doorCollider->setEnabled(true);
}

void DoorManual::describe(engine::Description<DoorManual>& d) {
    d.field("isOpen", &DoorManual::isOpen)
        .field("doorPivot", &DoorManual::doorPivot)
        .field("doorPivot2", &DoorManual::doorPivot2)
        .field("doorCollider", &DoorManual::doorCollider)
        .field("doorPivotOpenValue", &DoorManual::doorPivotOpenValue)
        .field("doorPivotCloseValue", &DoorManual::doorPivotCloseValue)
        .field("doorPivot2OpenValue", &DoorManual::doorPivot2OpenValue)
        .field("doorPivot2CloseValue", &DoorManual::doorPivot2CloseValue)
        .op("OpenDoor", &DoorManual::OpenDoor)
        .op("CloseDoor", &DoorManual::CloseDoor)
        .op("OpenDoorByPlayer", &DoorManual::OpenDoorByPlayer)
        .op("CloseDoorByPlayer", &DoorManual::CloseDoorByPlayer)
        .op("ShowDoorTutorialByHud", &DoorManual::ShowDoorTutorialByHud)
        .op("EnableDoorCollider", &DoorManual::EnableDoorCollider);
}
