#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/ui/EnumField.h"

namespace engine {

/// Where content sits inside a rectangle (text in its box, a row of children in a layout group).
enum class Alignment : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// The alignment as fractions of the free space: x 0 left .. 1 right, y 0 bottom .. 1 top.
inline Vec2 alignmentFactor(Alignment a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

template <>
struct FieldTraits<Alignment> {
    static void read(Alignment& out, const nlohmann::json& j, ReadContext& ctx) {
        static constexpr std::array<const char*, 9> kNames = {
            "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
            "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
        readEnumByName(out, j, ctx, kNames);
    }
    static void copy(const Alignment& src, Alignment& dst, const CopyContext&) { dst = src; }
};

}  // namespace engine
