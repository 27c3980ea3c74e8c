#pragma once
#include <cstdint>

namespace engine {

/// Shapes of a tween's progress. Every curve maps 0 to 0 and 1 to 1; the Back curves overshoot
/// in between. Tweens use OutExpo unless told otherwise.
enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
};

/// The eased progress at `t`, which is clamped to [0, 1].
float easeAt(Ease ease, float t);

}  // namespace engine
