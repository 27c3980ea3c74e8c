#pragma once
#include "engine/core/Math.h"

namespace engine {

/// An axis-aligned rectangle given by its corners (min bottom-left, max top-right).
struct Rect {
    Vec2 min{0};
    Vec2 max{0};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    /// Edges count as inside, so adjacent rectangles never leave a gap between them.
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
