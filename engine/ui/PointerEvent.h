#pragma once
#include "engine/core/Math.h"

namespace engine {

/// A pointer or finger as UI controls see it, in screen pixels (origin bottom-left, y up).
struct PointerEvent {
    /// The mouse is finger -1; touches keep the front end's ids.
    int finger = -1;
    Vec2 position{0};
    /// Where the press began.
    Vec2 pressPosition{0};
    /// Movement since the previous event of this finger.
    Vec2 delta{0};
};

}  // namespace engine
