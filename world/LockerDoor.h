#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

/// Swings the object named "LockerDoor" open (world yaw -90 over 2 s, linear) whenever the
/// player walks into this volume; once open it stays open.
class LockerDoor : public engine::Component {
public:
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::SceneObject* lockerDoor_ = nullptr;
};
