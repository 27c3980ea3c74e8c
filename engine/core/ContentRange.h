#pragma once
#include "engine/core/Math.h"

namespace engine {

/// The largest position, size or offset content may give, in metres: far past any level, and
/// small enough that sums and products of a few stay finite and grid counts of them fit an int.
inline constexpr float kMaxContentMagnitude = 1e5f;

/// Whether `x` is a number no larger than kMaxContentMagnitude either way.
inline bool inContentRange(float x) {
    return x >= -kMaxContentMagnitude && x <= kMaxContentMagnitude;
}
inline bool inContentRange(const Vec3& v) {
    return inContentRange(v.x) && inContentRange(v.y) && inContentRange(v.z);
}

}  // namespace engine
