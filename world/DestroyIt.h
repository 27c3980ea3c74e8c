#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

/// A pick-up that vanishes when the player's camera walks into it: its object is switched off,
/// not destroyed.
class DestroyIt : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};
