#pragma once
#include "engine/data/EnumNames.h"

/// Whether the neighbour watches for the player while he stays at a waypoint.
enum class Enemy_States_Detection : int {
    detect = 0,     ///< start the vision scan on arrival
    notDetect = 1,  ///< stop the vision scan on arrival
};

namespace engine {
template <>
struct EnumNames<Enemy_States_Detection> {
    static constexpr const char* typeName = "Enemy_States_Detection";
    static constexpr EnumEntry<Enemy_States_Detection> entries[] = {
        {Enemy_States_Detection::detect, "detect"},
        {Enemy_States_Detection::notDetect, "notDetect"},
    };
};
}  // namespace engine
