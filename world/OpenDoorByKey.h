#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Collider;
}
class GameManager;
class SoundManager;

/// A key lock on a hinged door: while the player is inside its volume its interaction button
/// shows, and a tap opens the door only once the key `KeyID` is in the game manager's
/// inventory. The neighbour passes the door as any other.
class OpenDoorByKey : public engine::Component {
public:
    /// The door, carrying a DoorManual.
    engine::SceneObject* doorObject = nullptr;
    int KeyID = 0;
    engine::SceneObject* interactionBtn = nullptr;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    /// True when the key is held and the door opened; without it nothing changes.
    bool OpenDoor();
    void interActionBtnTap();
    void PlaySoundDoorOpen();

    static void describe(engine::Description<OpenDoorByKey>& d);

private:
    GameManager* gameManager_ = nullptr;
    SoundManager* soundObject_ = nullptr;
    engine::SceneObject* hud_ = nullptr;
};
