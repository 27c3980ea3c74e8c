/*
 * Builds the shapes from three helpers, a surface of revolution, a flat fan and a flat grid, each
 * of which appends vertices and triangles to the mesh it is given. The helpers take their index
 * base from the current vertex count, so several can fill one mesh. They leave the winding open:
 * each shape ends with orientTriangles, which turns triangles by their vertex normals, so the
 * normals must be final before it runs.
 */
#include "frontend/render/PrimitiveMeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The index the next vertex will get; the vertex count has to fit MeshIndex.
MeshIndex index(const MeshData& m) {
    return static_cast<MeshIndex>(m.vertices.size());
}

// Splits the quad along a-c, so the corners must come in order around it.
void quad(MeshData& m, MeshIndex a, MeshIndex b, MeshIndex c, MeshIndex d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A surface of revolution around y: `profile` gives (radius, y, normal radius, normal y) for
// each ring from bottom to top.
template <class Profile>
void lathe(MeshData& m, int segments, int rings, Profile profile) {
    const MeshIndex first = index(m);
    for (int r = 0; r <= rings; ++r) {
        const auto [radius, y, nr, ny] = profile(r);
        // One vertex more than segments: the last stands where the first does but has u = 1
        // instead of 0, so a texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::cos(a), sz = std::sin(a);
            m.vertices.push_back({Vec3(radius * cx, y, radius * sz),
                                  glm::normalize(Vec3(nr * cx, ny, nr * sz)),
                                  Vec2(static_cast<float>(s) / static_cast<float>(segments),
                                       static_cast<float>(r) / static_cast<float>(rings))});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // With 16 segments a row is 17 vertices, so ring 2, segment 3 starts at first + 37.
            const auto i = static_cast<MeshIndex>(first + r * row + s);
            quad(m, i, static_cast<MeshIndex>(i + 1), static_cast<MeshIndex>(i + row + 1),
                 static_cast<MeshIndex>(i + row));
        }
}

// The rim repeats the positions of the lathe's end ring with flat normals, which gives the
// cylinder a hard edge.
void disc(MeshData& m, int segments, float y, float ny) {
    const MeshIndex centre = index(m);
    m.vertices.push_back({Vec3(0, y, 0), Vec3(0, ny, 0), Vec2(0.5f)});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({Vec3(0.5f * std::cos(a), y, 0.5f * std::sin(a)), Vec3(0, ny, 0),
                              Vec2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a))});
    }
    for (int s = 0; s < segments; ++s)
        m.indices.insert(m.indices.end(), {centre, static_cast<MeshIndex>(centre + 1 + s),
                                           static_cast<MeshIndex>(centre + 2 + s)});
}

// One face of `nu` by `nv` quads: centre n / 2, spanning u and v (each -0.5..0.5 of its length),
// facing n, uv 0..1 across it.
void grid(MeshData& m, const Vec3& n, const Vec3& u, const Vec3& v, int nu, int nv) {
    const MeshIndex first = index(m);
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i) {
            const Vec2 t(static_cast<float>(i) / static_cast<float>(nu),
                         static_cast<float>(j) / static_cast<float>(nv));
            // Maps 0..1 to -1..1, so t = (0, 1) gives the corner (n - u + v) / 2.
            const Vec2 c = t * 2.0f - 1.0f;
            m.vertices.push_back({0.5f * (n + c.x * u + c.y * v), n, t});
        }
    const int row = nu + 1;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const auto a = static_cast<MeshIndex>(first + j * row + i);
            quad(m, a, a + 1, static_cast<MeshIndex>(a + row + 1), static_cast<MeshIndex>(a + row));
        }
}

}  // namespace

MeshData PrimitiveMeshBuilder::build(engine::PrimitiveShape shape) {
    switch (shape) {
        case engine::PrimitiveShape::Sphere:
            return sphere();
        case engine::PrimitiveShape::Capsule:
            return capsule();
        case engine::PrimitiveShape::Cylinder:
            return cylinder();
        case engine::PrimitiveShape::Plane:
            return plane();
        case engine::PrimitiveShape::Box:
            break;
    }
    // Box ends up here, and so does a value that no case names.
    return box();
}

MeshData PrimitiveMeshBuilder::box(glm::ivec3 cells) {
    // grid divides by these counts, so 0 or less becomes 1.
    cells = glm::max(cells, glm::ivec3(1));
    MeshData m;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 n(0);
            n[axis] = static_cast<float>(sign);
            const Vec3 u = axis == 1 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
            // For n = +x this is +z and for n = -x it is -z, so u cross v gives n back on both
            // sides.
            const Vec3 v = glm::cross(n, u);
            // u runs along y (x for the top and bottom), v along z (x for the z faces).
            grid(m, n, u, v, cells[axis == 1 ? 0 : 1], cells[axis == 2 ? 0 : 2]);
        }
    orientTriangles(m);
    return m;
}

MeshData PrimitiveMeshBuilder::sphere(int segments, int rings) {
    MeshData m;
    lathe(m, segments, rings, [rings](int r) {
        // From -90 degrees at ring 0 to +90 at the last: with 10 rings, ring 5 is the equator,
        // with radius 0.5 and y 0.
        const float phi = kPi * (static_cast<float>(r) / static_cast<float>(rings) - 0.5f);
        const float c = std::cos(phi), s = std::sin(phi);
        return std::array<float, 4>{0.5f * c, 0.5f * s, c, s};
    });
    orientTriangles(m);
    return m;
}

MeshData PrimitiveMeshBuilder::cylinder(int segments) {
    MeshData m;
    lathe(m, segments, 1, [](int r) {
        return std::array<float, 4>{0.5f, r == 0 ? -1.0f : 1.0f, 1, 0};
    });
    disc(m, segments, -1, -1);
    disc(m, segments, 1, 1);
    orientTriangles(m);
    return m;
}

MeshData PrimitiveMeshBuilder::capsule(int segments, int capRings) {
    MeshData m;
    // Bottom cap, the straight side, top cap: one lathe whose rings jump by the cylinder part.
    const int rings = 2 * capRings + 1;
    lathe(m, segments, rings, [capRings](int r) {
        const bool top = r > capRings;
        const int k = top ? r - 1 : r;
        // With capRings 4, rings 4 and 5 both get k = 4, the equator, one at y -0.5 and the other
        // at y 0.5. The quads between them are the straight side.
        const float phi = kPi * (static_cast<float>(k) / static_cast<float>(2 * capRings) - 0.5f);
        const float c = std::cos(phi), s = std::sin(phi);
        return std::array<float, 4>{0.5f * c, 0.5f * s + (top ? 0.5f : -0.5f), c, s};
    });
    orientTriangles(m);
    return m;
}

MeshData PrimitiveMeshBuilder::plane(glm::ivec2 cells) {
    MeshData m;
    // The unit grid spans -0.5..0.5; the plane is ten times that.
    grid(m, Vec3(0), Vec3(10, 0, 0), Vec3(0, 0, 10), std::max(cells.x, 1), std::max(cells.y, 1));
    // grid stored its zero n as the normal; left so, the dot product in orientTriangles would be 0
    // and no triangle would be turned.
    for (MeshVertex& v : m.vertices)
        v.normal = Vec3(0, 1, 0);
    orientTriangles(m);
    return m;
}

void PrimitiveMeshBuilder::orientTriangles(MeshData& mesh) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // For normals along +y, the corners (0,0,0), (1,0,0), (0,0,1) give a cross product of
        // (0,-1,0) and stay as they are; with the last two exchanged it is +y and they are
        // swapped.
        if (glm::dot(face, a.normal + b.normal + c.normal) > 0)
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
}
