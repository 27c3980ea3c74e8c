#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

/// Where a finger is in its life during this frame.
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame, in screen pixels (origin bottom-left, y up). A touch
/// that ended or was cancelled is listed for the frame it ended in, then dropped.
struct Touch {
    int id = 0;
    Vec2 position{0};
    /// Movement since the previous frame.
    Vec2 delta{0};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
