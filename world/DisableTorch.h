#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

/// A volume that puts out the torch of the player's camera when the camera walks in.
class DisableTorch : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};
