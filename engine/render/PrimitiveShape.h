#pragma once
#include "engine/data/EnumNames.h"

namespace engine {

/// Built-in shapes a renderer can draw without a mesh file. Sizes: box and sphere fit the unit
/// cube; capsule and cylinder are 1 wide and 2 tall along y; the plane is 10 × 10 in x and z.
enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane };

template <>
struct EnumNames<PrimitiveShape> {
    static constexpr const char* typeName = "PrimitiveShape";
    static constexpr EnumEntry<PrimitiveShape> entries[] = {
        {PrimitiveShape::Box, "Box"},         {PrimitiveShape::Sphere, "Sphere"},
        {PrimitiveShape::Capsule, "Capsule"}, {PrimitiveShape::Cylinder, "Cylinder"},
        {PrimitiveShape::Plane, "Plane"},
    };
};

}  // namespace engine
