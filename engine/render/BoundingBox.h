#pragma once
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

/// An axis-aligned box given by its lowest and highest corners.
struct BoundingBox {
    Vec3 min{0};
    Vec3 max{0};

    static BoundingBox fromCenterSize(const Vec3& center, const Vec3& size) {
        const Vec3 half = glm::abs(size) * 0.5f;
        return {center - half, center + half};
    }
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool contains(const Vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
               p.z <= max.z;
    }
    /// The box around this box moved by an affine matrix (rotation and scale grow it).
    BoundingBox transformed(const Mat4& m) const {
        const Vec3 c = Vec3(m * Vec4(center(), 1));
        const Vec3 e = size() * 0.5f;
        Vec3 extent(0);
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row)
                extent[row] += std::abs(m[col][row]) * e[col];
        return {c - extent, c + extent};
    }
    bool operator==(const BoundingBox&) const = default;
};

}  // namespace engine
