#pragma once
#include "engine/data/EnumNames.h"

namespace engine {

/// Directional lights shine along their forward axis from infinitely far; point lights in all
/// directions up to their range; spot lights in a cone around forward.
enum class LightType { Directional, Point, Spot };

template <>
struct EnumNames<LightType> {
    static constexpr const char* typeName = "LightType";
    static constexpr EnumEntry<LightType> entries[] = {
        {LightType::Directional, "Directional"},
        {LightType::Point, "Point"},
        {LightType::Spot, "Spot"},
    };
};

}  // namespace engine
