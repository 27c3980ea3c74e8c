#pragma once
#include <cstdint>
#include <random>

namespace engine {

/// Seedable random numbers. Draws are made from the raw generator without standard-library
/// distributions so a seed gives the same sequence everywhere.
class Random {
public:
    explicit Random(uint32_t seed = 1) : rng_(seed) {}
    void seed(uint32_t s) { rng_.seed(s); }
    /// Uniform in [0, 1).
    float value() { return static_cast<float>(rng_() * (1.0 / 4294967296.0)); }
    /// Integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    /// Float in [min, max].
    float range(float min, float max) { return min + (max - min) * value(); }

private:
    std::mt19937 rng_;
};

}  // namespace engine
