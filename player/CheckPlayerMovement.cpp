/*
 * Times how long the player has been out of a trigger zone and sends the neighbour to him. Leaving
 * sets `playOnce` and starts the routine; coming back clears the flag, zeroes the count and stops
 * the routine by name. `TimeFinish` ends the counting for good.
 */
#include "player/CheckPlayerMovement.h"

#include "ai/AlertComponent.h"
#include "ai/WayPointMovement.h"
#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

void CheckPlayerMovement::start() {
    Neighbor = world().findWithTag(Constant::TAG::ENEMY);
}

void CheckPlayerMovement::onTriggerEnter(engine::Collider& other) {
    // `playOnce` starts false, so an entry does nothing until the player has left once.
    if (!other.object().compareTag(Constant::TAG::PLAYER) || !playOnce) return;
    playOnce = false;
    count = 0;
    stopRoutine("StartTimer");
}

void CheckPlayerMovement::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::PLAYER) || playOnce) return;
    playOnce = true;
    startRoutine(StartTimer(), "StartTimer");
}

engine::Routine CheckPlayerMovement::StartTimer() {
    while (!TimeFinish && playOnce) {
        count = count + 1;
        // The first count comes at once, before any wait. From 0 and with a threshold of 3, the
        // count reaches 4 three seconds after the exit, if no other zone is counting.
        if (static_cast<float>(count) > timeThreshold) {
            if (AlertComponent::hidePlayer) {
                // A hidden player is not fetched; counting starts over.
                count = 0;
            } else {
                // Set before the player and the patrol are looked up, so the loop ends even if one
                // of them is missing.
                TimeFinish = true;
                count = 0;
                engine::SceneObject* player = world().findWithTag(Constant::TAG::PLAYER);
                WayPointMovement* patrol =
                    Neighbor ? Neighbor->getComponent<WayPointMovement>() : nullptr;
                if (player && patrol)
                    patrol->Distract(player->transform().position(), Enemy_States::IDLE, 1.0f);
                world().log().info("Neighbor is Coming'" + std::to_string(count));
            }
        }
        co_await wait(1.0f);
    }
    co_await endOfFrame();
}

void CheckPlayerMovement::describe(engine::Description<CheckPlayerMovement>& d) {
    d.field("timeThreshold", &CheckPlayerMovement::timeThreshold)
        .routine("StartTimer", &CheckPlayerMovement::StartTimer);
}
