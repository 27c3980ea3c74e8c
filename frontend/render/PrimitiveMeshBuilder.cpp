#include "frontend/render/PrimitiveMeshBuilder.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

uint16_t index(const MeshData& m) {
    return static_cast<uint16_t>(m.vertices.size());
}

void quad(MeshData& m, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A surface of revolution around y: `profile` gives (radius, y, normal radius, normal y) for
// each ring from bottom to top.
template <class Profile>
void lathe(MeshData& m, int segments, int rings, Profile profile) {
    const uint16_t first = index(m);
    for (int r = 0; r <= rings; ++r) {
        const auto [radius, y, nr, ny] = profile(r);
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
            const auto i = static_cast<uint16_t>(first + r * row + s);
            quad(m, i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + row + 1),
                 static_cast<uint16_t>(i + row));
        }
}

void disc(MeshData& m, int segments, float y, float ny) {
    const uint16_t centre = index(m);
    m.vertices.push_back({Vec3(0, y, 0), Vec3(0, ny, 0), Vec2(0.5f)});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({Vec3(0.5f * std::cos(a), y, 0.5f * std::sin(a)), Vec3(0, ny, 0),
                              Vec2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a))});
    }
    for (int s = 0; s < segments; ++s)
        m.indices.insert(m.indices.end(), {centre, static_cast<uint16_t>(centre + 1 + s),
                                           static_cast<uint16_t>(centre + 2 + s)});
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
    return box();
}

MeshData PrimitiveMeshBuilder::box() {
    MeshData m;
    m.vertices.reserve(24);
    m.indices.reserve(36);
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 n(0);
            n[axis] = static_cast<float>(sign);
            const Vec3 u = axis == 1 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
            const Vec3 v = glm::cross(n, u);
            const uint16_t first = index(m);
            const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const Vec2& c : corners)
                m.vertices.push_back({0.5f * (n + c.x * u + c.y * v), n, c * 0.5f + 0.5f});
            quad(m, first, first + 1, first + 2, first + 3);
        }
    orientTriangles(m);
    return m;
}

MeshData PrimitiveMeshBuilder::sphere(int segments, int rings) {
    MeshData m;
    lathe(m, segments, rings, [rings](int r) {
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
        const float phi = kPi * (static_cast<float>(k) / static_cast<float>(2 * capRings) - 0.5f);
        const float c = std::cos(phi), s = std::sin(phi);
        return std::array<float, 4>{0.5f * c, 0.5f * s + (top ? 0.5f : -0.5f), c, s};
    });
    orientTriangles(m);
    return m;
}

MeshData PrimitiveMeshBuilder::plane() {
    MeshData m;
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Vec2& c : corners)
        m.vertices.push_back({Vec3(5 * c.x, 0, 5 * c.y), Vec3(0, 1, 0), c * 0.5f + 0.5f});
    quad(m, 0, 1, 2, 3);
    orientTriangles(m);
    return m;
}

void PrimitiveMeshBuilder::orientTriangles(MeshData& mesh) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) > 0)
            std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
}
