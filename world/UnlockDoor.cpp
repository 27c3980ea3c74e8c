/*
 * Links a door, a key and the HUD's button. The door's collider and the player's camera come in
 * through the same trigger method and are told apart by tag; the door is remembered, and the
 * camera's stay decides how long the button's click leads to OpenKeyDoor.
 */
#include "world/UnlockDoor.h"

#include "core/Constant.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "player/HUD.h"
#include "world/OpenDoor.h"

namespace {
const std::string kDoorTag = "KeyUnlockDoor";

HUD* sceneHud(engine::World& world) {
    engine::SceneObject* o = world.findWithTag(Constant::TAG::HUD);
    return o ? o->getComponent<HUD>() : nullptr;
}
}  // namespace

void UnlockDoor::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& who = other.object();
    if (who.compareTag(kDoorTag)) {
        world().log().info("Getting true");
        // Kept when the door's collider leaves again, since onTriggerExit acts on the camera
        // alone; a later door replaces it.
        doorObject_ = &who;
    } else if (who.compareTag(Constant::TAG::PLAYER_CAM)) {
        HUD* hud = sceneHud(world());
        if (!hud) return;
        hud->EnableUnlockKeyBtn();
        auto* button =
            hud->keyUnlockBtn ? hud->keyUnlockBtn->getComponent<engine::Button>() : nullptr;
        // A second entry without an exit between them must not add the listener twice, or one
        // click would run the unlock twice.
        if (button && !listeningTo_) {
            button->addClickListener(this, &UnlockDoor::OpenKeyDoor);
            listeningTo_ = button;
        }
    }
}

void UnlockDoor::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::PLAYER_CAM)) return;
    if (HUD* hud = sceneHud(world())) hud->DisableUnlockKeyBtn();
    // Uses the remembered button, so the listener comes off even if the HUD can no longer be
    // found.
    if (listeningTo_) listeningTo_->removeClickListener(this, &UnlockDoor::OpenKeyDoor);
    listeningTo_ = nullptr;
}

void UnlockDoor::OpenKeyDoor() {
    // An active key has not been collected yet; with no Key set the lock opens without one.
    if (Key && Key->activeSelf()) return;
    OpenDoor* door = doorObject_ ? doorObject_->getComponent<OpenDoor>() : nullptr;
    if (!door) return;
    door->DoorTrigger();
    // Written after DoorTrigger, so it ends at 1 whatever that call leaves there.
    door->doorValue = 1;
}

void UnlockDoor::describe(engine::Description<UnlockDoor>& d) {
    d.field("Key", &UnlockDoor::Key).op("OpenKeyDoor", &UnlockDoor::OpenKeyDoor);
}
