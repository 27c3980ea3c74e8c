#pragma once

#include <cstdint>

#include "engine/physics/ColliderId.h"

namespace engine {

enum class TriggerPhase : std::uint8_t { Exit, Enter };

/// One change of overlap between a trigger and another collider. `first` is always a trigger
/// (`second` may be one too).
struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    ColliderId first;
    ColliderId second;
    std::uint64_t firstUserId = 0;
    std::uint64_t secondUserId = 0;
    /// Set when one of the colliders was disabled or removed after the step: skip the event.
    bool dropped = false;
};

}  // namespace engine
