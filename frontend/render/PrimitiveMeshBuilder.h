#pragma once
#include "engine/render/PrimitiveShape.h"
#include "frontend/render/MeshData.h"

/// Generates the engine's built-in shapes at the sizes MeshRenderer's bounds assume: box and
/// sphere fill the unit cube, capsule and cylinder are 1 wide and 2 tall along y, the plane is
/// 10 × 10 in x and z facing +y.
class PrimitiveMeshBuilder {
public:
    static MeshData build(engine::PrimitiveShape shape);
    /// `cells` quads along x, y and z on each face (finer faces light better per vertex).
    static MeshData box(glm::ivec3 cells = glm::ivec3(1));
    static MeshData sphere(int segments = 16, int rings = 10);
    static MeshData cylinder(int segments = 16);
    static MeshData capsule(int segments = 16, int capRings = 4);
    static MeshData plane(glm::ivec2 cells = glm::ivec2(1));

    /// Orders every triangle so it faces the way its vertex normals point. World space is
    /// left-handed, so a face seen counter-clockwise from outside has
    /// cross(b - a, c - a) pointing against its normal.
    static void orientTriangles(MeshData& mesh);
};
