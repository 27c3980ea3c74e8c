#pragma once
#include <cstdint>

namespace engine {

/// How a looping tween starts its next loop: from the start again, or back the way it came.
enum class LoopType : uint8_t { Restart, PingPong };

/// Which pose a transform tween reads and writes. Scale is always local.
enum class TweenSpace : uint8_t { World, Local };

/// One axis of a position or of the Euler angles of a rotation.
enum class TweenAxis : uint8_t { X, Y, Z };

}  // namespace engine
