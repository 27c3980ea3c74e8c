#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Button;
class Collider;
}  // namespace engine

/// A key lock on a double door: the door learns itself to the lock through the volume (its
/// collider tagged "KeyUnlockDoor"), the HUD's unlock button shows while the player's camera is
/// inside, and the unlock opens the door once `Key` has been picked up. A level cannot bind the
/// scene's button, so while the camera is inside the button's click is this lock's unlock.
class UnlockDoor : public engine::Component {
public:
    /// The key lying in the house; collecting it deactivates it.
    engine::SceneObject* Key = nullptr;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    void OpenKeyDoor();

    static void describe(engine::Description<UnlockDoor>& d);

private:
    engine::SceneObject* doorObject_ = nullptr;
    engine::Button* listeningTo_ = nullptr;
};
