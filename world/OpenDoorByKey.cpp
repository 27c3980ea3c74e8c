/*
 * Puts an inventory check in front of the DoorManual on doorObject. start() looks up the manager
 * and the sound object; without a manager no key counts as held and a tap does nothing. The
 * player's entry and exit only show and hide the button, while the key is tested at the tap.
 */
#include "world/OpenDoorByKey.h"

#include "app/SoundManager.h"
#include "core/Constant.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "player/GameManager.h"
#include "world/DoorManual.h"

namespace {
constexpr float kSoundDelay = 2;
const std::string kLeftDoorTag = "leftDoor";
}  // namespace

void OpenDoorByKey::start() {
    engine::SceneObject* manager = world().findWithTag(Constant::TAG::MANAGER);
    gameManager_ = manager ? manager->getComponent<GameManager>() : nullptr;
    soundObject_ = world().findObjectOfType<SoundManager>();
    hud_ = world().findWithTag(Constant::TAG::HUD);
}

void OpenDoorByKey::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& who = other.object();
    // A door leaf that enters the volume loses its box collider, and nothing here switches it on
    // again.
    if (who.compareTag(kLeftDoorTag)) {
        if (auto* box = who.getComponent<engine::BoxCollider>()) box->setEnabled(false);
    } else if (who.compareTag(Constant::TAG::PLAYER)) {
        // The button shows whether or not the key is held, but not for a doorObject without a
        // DoorManual.
        if (interactionBtn && doorObject && doorObject->getComponent<DoorManual>())
            interactionBtn->setActive(true);
    }
}

void OpenDoorByKey::onTriggerExit(engine::Collider& other) {
    if (other.object().compareTag(Constant::TAG::PLAYER) && interactionBtn)
        interactionBtn->setActive(false);
}

// Both refusals come before the sound is scheduled, so a tap without the key leaves no delayed
// sound behind.
bool OpenDoorByKey::OpenDoor() {
    if (!gameManager_ || !gameManager_->hasKey(KeyID)) return false;
    DoorManual* door = doorObject ? doorObject->getComponent<DoorManual>() : nullptr;
    if (!door) return false;
    // The 2 s count from the tap, and do not wait for the door to finish moving.
    invoke("PlaySoundDoorOpen", kSoundDelay);
    door->OpenDoor();
    return true;
}

// Drops the result of OpenDoor; this wrapper is the operation registered in describe().
void OpenDoorByKey::interActionBtnTap() {
    OpenDoor();
}

void OpenDoorByKey::PlaySoundDoorOpen() {
    if (soundObject_) soundObject_->PlaySound(SoundManager::SoundEfect::DOOR_OPEN);
}

void OpenDoorByKey::describe(engine::Description<OpenDoorByKey>& d) {
    d.field("doorObject", &OpenDoorByKey::doorObject)
        .field("KeyID", &OpenDoorByKey::KeyID)
        .field("interactionBtn", &OpenDoorByKey::interactionBtn)
        .op("interActionBtnTap", &OpenDoorByKey::interActionBtnTap)
        .op("PlaySoundDoorOpen", &OpenDoorByKey::PlaySoundDoorOpen);
}
