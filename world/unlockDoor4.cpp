/*
 * Remembers the last door whose tagged collider entered the volume and opens it when one of the
 * two ops is called, provided the key has been collected.
 */
#include "world/unlockDoor4.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "world/OpenDoor.h"

namespace {
const std::string kDoorTag = "KeyUnlockDoor";
}  // namespace

void unlockDoor4::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(kDoorTag)) return;
    world().log().info("Getting true");
    doorObject_ = &other.object();
}

void unlockDoor4::OpenKeyDoor() {
    // A key that is still active blocks the unlock; with no Key set nothing blocks it.
    if (Key && Key->activeSelf()) return;
    OpenDoor* door = doorObject_ ? doorObject_->getComponent<OpenDoor>() : nullptr;
    // No door has entered yet, or the tagged object carries no OpenDoor: the call does nothing and
    // can be repeated later.
    if (!door) return;
    door->DoorTrigger();
    door->doorValue = 1;
}

// The same unlock under a second name; both are described as ops, so a binding may use either.
void unlockDoor4::OpenKeyDoor4() {
    OpenKeyDoor();
}

void unlockDoor4::describe(engine::Description<unlockDoor4>& d) {
    d.field("Key", &unlockDoor4::Key)
        .op("OpenKeyDoor", &unlockDoor4::OpenKeyDoor)
        .op("OpenKeyDoor4", &unlockDoor4::OpenKeyDoor4);
}
