#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

/// A volume that lights the torch of the player's camera when the camera walks in, from
/// level 9 on (the earlier houses need none).
class EnableTorch : public engine::Component {
public:
    /// The last level whose houses are played without the torch.
    static constexpr int kLastLevelWithoutTorch = 8;

    void onTriggerEnter(engine::Collider& other) override;
};
