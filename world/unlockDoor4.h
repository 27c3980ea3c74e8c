#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Collider;
}

/// UnlockDoor's lock for a door whose unlock is bound elsewhere: the same, without the HUD's
/// unlock button.
class unlockDoor4 : public engine::Component {
public:
    engine::SceneObject* Key = nullptr;

    void onTriggerEnter(engine::Collider& other) override;

    void OpenKeyDoor();
    void OpenKeyDoor4();

    static void describe(engine::Description<unlockDoor4>& d);

private:
    engine::SceneObject* doorObject_ = nullptr;
};
