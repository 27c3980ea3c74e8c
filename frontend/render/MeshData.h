#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

/// One vertex of a mesh as the GPU reads it.
struct MeshVertex {
    engine::Vec3 position{0};
    engine::Vec3 normal{0, 1, 0};
    engine::Vec2 uv{0};
};

/// Meshes merged from many objects outgrow 16-bit indices.
using MeshIndex = uint32_t;

/// Triangles on the CPU side; front faces wind counter-clockwise as seen on screen.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<MeshIndex> indices;
};
