/*
 * Scales a raw draw to an integer range.
 */
#include "engine/services/Random.h"

namespace engine {

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened before subtracting: the span can exceed int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>((rng_() * span) >> 32));
}

}  // namespace engine
