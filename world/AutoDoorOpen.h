#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

/// A volume that opens the hinged door of any object tagged "leftDoor" whose collider enters
/// it, whoever carries the volume.
class AutoDoorOpen : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};
