#pragma once
#include "engine/render/PrimitiveShape.h"
#include "frontend/render/MeshData.h"

/// Generates the engine's built-in shapes at the sizes MeshRenderer's bounds assume: box and
/// sphere fill the unit cube, capsule and cylinder are 1 wide and 2 tall along y, the plane is
/// 10 × 10 in x and z facing +y.
class PrimitiveMeshBuilder {
public:
    static MeshData build(engine::PrimitiveShape shape);
    static MeshData box();
    static MeshData sphere(int segments = 24, int rings = 16);
    static MeshData cylinder(int segments = 24);
    static MeshData capsule(int segments = 24, int capRings = 8);
    static MeshData plane();

    /// Orders every triangle so it faces the way its vertex normals point. World space is
    /// left-handed, so a face seen counter-clockwise from outside has
    /// cross(b - a, c - a) pointing against its normal.
    static void orientTriangles(MeshData& mesh);
};
