/*
 * Remembers the tagged door whose collider entered the trigger and opens it on request. There is
 * no exit handler, so the last door met stays the target.
 */
#include "world/OpenDoorBasement.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "world/OpenDoor.h"

namespace {
const std::string kDoorTag = "KeyUnlockBasement";
}  // namespace

void OpenDoorBasement::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(kDoorTag)) return;
    world().log().info("Getting true");
    doorObject_ = &other.object();
}

void OpenDoorBasement::OpenDoor() {
    ::OpenDoor* door = doorObject_ ? doorObject_->getComponent<::OpenDoor>() : nullptr;
    // The door is left alone if none has been met or if it is already open.
    if (!door || door->doorValue != 0) return;
    door->DoorTrigger();
    // DoorTrigger does not record the new state, so it is set here; the neighbour's entry then
    // finds the door open.
    door->doorValue = 1;
}

void OpenDoorBasement::describe(engine::Description<OpenDoorBasement>& d) {
    d.op("OpenDoor", &OpenDoorBasement::OpenDoor);
}
