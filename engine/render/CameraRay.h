#pragma once
#include "engine/core/Math.h"

namespace engine {

/// A ray from a camera through a screen point: it starts on the near plane and its direction
/// has unit length.
struct CameraRay {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
