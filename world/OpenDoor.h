#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Collider;
}

/// A double door. The neighbour opens it on entering its volume while it is shut and closes it
/// on leaving while it is open; the player's side turns it through the key and basement locks
/// (and the survival mode). Every turn is relative to the leaves' current angles, so `doorValue`
/// (0 shut, 1 open) is what keeps a door from turning twice.
class OpenDoor : public engine::Component {
public:
    engine::SceneObject* leftDoor = nullptr;
    engine::SceneObject* RightDoor = nullptr;
    int doorValue = 0;
    /// A player-side turn started less than 1.7 s (scaled) ago; the next one waits for it.
    bool isActionCompleted = false;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    void DoorTrigger();
    void DoorTriggerClose();
    void DoorTriggerNeighbour();
    void DoorTriggerCloseNeighbour();
    void ResetState();

    static void describe(engine::Description<OpenDoor>& d);

private:
    void turn(float leftDegrees, float seconds);
    void playerTurn(float leftDegrees);
};
