#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Collider;
}

/// Opens the basement's double door from a bound button, and only while it is shut; the door
/// learns itself to this through the volume (its collider tagged "KeyUnlockBasement").
class OpenDoorBasement : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
    void OpenDoor();

    static void describe(engine::Description<OpenDoorBasement>& d);

private:
    engine::SceneObject* doorObject_ = nullptr;
};
