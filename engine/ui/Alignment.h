#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/data/EnumNames.h"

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
struct EnumNames<Alignment> {
    static constexpr const char* typeName = "Alignment";
    static constexpr EnumEntry<Alignment> entries[] = {
        {Alignment::UpperLeft, "UpperLeft"},       {Alignment::UpperCenter, "UpperCenter"},
        {Alignment::UpperRight, "UpperRight"},     {Alignment::MiddleLeft, "MiddleLeft"},
        {Alignment::MiddleCenter, "MiddleCenter"}, {Alignment::MiddleRight, "MiddleRight"},
        {Alignment::LowerLeft, "LowerLeft"},       {Alignment::LowerCenter, "LowerCenter"},
        {Alignment::LowerRight, "LowerRight"},
    };
};

}  // namespace engine
