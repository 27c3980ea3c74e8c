/*
 * Marks the player as having been inside once his camera touches the volume.
 */
#include "ai/CheckPlyaer.h"

#include "core/Constant.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "player/PlayerController.h"

void CheckPlyaer::onTriggerEnter(engine::Collider& other) {
    // The camera and the player carry different tags, so the controller is fetched from the
    // player's object and not from the collider that entered.
    if (!other.object().compareTag(Constant::TAG::PLAYER_CAM)) return;
    if (engine::SceneObject* player = world().findWithTag(Constant::TAG::PLAYER))
        if (auto* controller = player->getComponent<PlayerController>())
            controller->IsPlayerIn = true;
}

void CheckPlyaer::describe(engine::Description<CheckPlyaer>&) {}
