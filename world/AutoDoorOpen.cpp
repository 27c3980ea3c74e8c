/*
 * Looks for a DoorManual on the entering collider's own object and calls its OpenDoor; nothing
 * here closes the door again.
 */
#include "world/AutoDoorOpen.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "world/DoorManual.h"

namespace {
const std::string kLeftDoorTag = "leftDoor";
}  // namespace

void AutoDoorOpen::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(kLeftDoorTag)) return;
    if (auto* door = other.object().getComponent<DoorManual>()) door->OpenDoor();
}
