#pragma once
#include <array>

#include "engine/core/Math.h"
#include "engine/render/BoundingBox.h"

namespace engine {

/// The six planes of a camera's view volume, normals pointing inwards, for visibility tests.
class Frustum {
public:
    /// From a projection times view matrix with clip depth -w..w.
    static Frustum fromViewProjection(const Mat4& viewProjection);
    /// False only when the box lies wholly outside one plane (boxes near a corner may pass).
    bool intersects(const BoundingBox& box) const;

private:
    std::array<Vec4, 6> planes_{};
};

}  // namespace engine
