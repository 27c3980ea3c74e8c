/*
 * Checks generated meshes by their geometry instead of against stored vertex lists. The
 * parameterised test builds each shape, compares its extent with the bounds a MeshRenderer reports
 * for it, and checks normals and winding. The second test cuts boxes and a plane into cells and
 * checks that the counts follow the cells while the box keeps its surface area.
 */
#include "frontend/render/PrimitiveMeshBuilder.h"

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"

using engine::PrimitiveShape;
using engine::Vec3;

namespace {

class PrimitiveMeshBuilderTest : public ::testing::TestWithParam<PrimitiveShape> {};

}  // namespace

TEST_P(PrimitiveMeshBuilderTest, FillsTheEngineBoundsWithOutwardFacingTriangles) {
    const PrimitiveShape shape = GetParam();
    // The engine culls renderers by these bounds; the drawn shape must fill them exactly.
    engine::MeshRenderer renderer;
    renderer.setShape(shape);
    const engine::BoundingBox bounds = renderer.localBounds();
    const MeshData m = PrimitiveMeshBuilder::build(shape);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Starts inverted, so the first vertex replaces both corners and the loop ends with the mesh's
    // true extent.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lo[i], bounds.min[i], 1e-4f) << "axis " << i;
        EXPECT_NEAR(hi[i], bounds.max[i], 1e-4f) << "axis " << i;
    }
    const Vec3 centre = bounds.center();
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   d = m.vertices[m.indices[i + 2]].position;
        const Vec3 face = glm::cross(b - a, d - a);
        if (glm::length(face) < 1e-9f) continue;  // degenerate triangles at the poles
        // Left-handed: a face seen counter-clockwise from outside has its cross product inwards.
        const Vec3 outward = (a + b + d) / 3.0f - centre;
        // A flat plane's centre lies in the plane itself, so outward has no part along the face's
        // normal and the dot product would be 0. Its winding is judged by the sign of y instead:
        // edges (1, 0, 0) and (0, 0, 1) cross to (0, -1, 0), which passes.
        if (shape != PrimitiveShape::Plane)
            EXPECT_LT(glm::dot(face, outward), 0) << "triangle " << i / 3;
        else
            EXPECT_LT(face.y, 0) << "the plane faces up";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshBuilderTest,
                         ::testing::Values(PrimitiveShape::Box, PrimitiveShape::Sphere,
                                           PrimitiveShape::Capsule, PrimitiveShape::Cylinder,
                                           PrimitiveShape::Plane));

TEST(PrimitiveMeshBuilder, CutFacesTileTheSameSurface) {
    // quads is 2 * (y * z + x * z + x * y): cells 2, 3, 5 give 2 * (15 + 10 + 6) = 62. Each quad
    // is two triangles, hence six indices.
    struct Case {
        glm::ivec3 cells;
        size_t quads;
    };
    // Faces: x ones cut along y and z, y ones along x and z, z ones along y and x.
    for (const Case c : {Case{{1, 1, 1}, 6}, Case{{4, 1, 1}, 18}, Case{{2, 3, 5}, 62}}) {
        const MeshData m = PrimitiveMeshBuilder::box(c.cells);
        ASSERT_EQ(m.indices.size(), c.quads * 6) << c.cells.x << c.cells.y << c.cells.z;
        float area = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const Vec3 a = m.vertices[m.indices[i]].position;
            const Vec3 face = glm::cross(m.vertices[m.indices[i + 1]].position - a,
                                         m.vertices[m.indices[i + 2]].position - a);
            area += 0.5f * glm::length(face);
            // Outward in this left-handed world: the cross product points inwards.
            EXPECT_LT(glm::dot(face, m.vertices[m.indices[i]].normal), 0);
        }
        EXPECT_NEAR(area, 6.0f, 1e-4f) << "the unit cube's surface, no gaps or overlaps";
    }
    const MeshData plane = PrimitiveMeshBuilder::plane({3, 2});
    EXPECT_EQ(plane.indices.size(), 3u * 2u * 6u);
    // Neighbouring cells share corners: 3 by 2 cells need (3 + 1) * (2 + 1) = 12 vertices, where
    // four per cell would make 24.
    EXPECT_EQ(plane.vertices.size(), 4u * 3u);
    for (const MeshVertex& v : plane.vertices) {
        EXPECT_LE(std::abs(v.position.x), 5.0f + 1e-5f);
        EXPECT_EQ(v.normal, Vec3(0, 1, 0));
    }
}
