#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Description.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

/// The rectangle of a UI element, relative to its parent's rectangle: anchors (fractions of
/// the parent, min and max), a pivot (fraction of the element), the pivot's offset from the
/// anchors (anchoredPosition) and the size beyond the anchors' span (sizeDelta). With the two
/// anchors on one point the size is sizeDelta itself; stretched anchors add the span.
///
/// Units are canvas units; y is up. The object's Transform contributes only its local scale
/// (x, y, about the pivot, inherited by children); its position and rotation are not used.
/// Rectangles are computed on demand from the current values, so a tween that calls a setter
/// moves the element in the same frame. The parent rectangle is the nearest ancestor with a
/// RectTransform, or the canvas; an object holding a Canvas always covers the whole canvas.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0};
    Vec2 sizeDelta{100, 100};

    /// Setters for tweens and layout: plain stores, read back at once by the getters below.
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    void setPivot(Vec2 v) { pivot = v; }
    void setAnchoredPosition(Vec2 v) { anchoredPosition = v; }
    void setSizeDelta(Vec2 v) { sizeDelta = v; }
    /// Sets sizeDelta so that the rectangle gets this size under the current anchors.
    void setSize(Vec2 size);

    /// Mapping of an element's local coordinates to canvas units: canvas = offset + scale * local.
    struct Frame {
        Rect local;
        Vec2 scale{1};
        Vec2 offset{0};
        Rect toCanvas() const;
    };
    Frame frame() const;
    /// The rectangle in the parent's coordinates, before scale.
    Rect localRect() const { return frame().local; }
    Vec2 size() const { return localRect().size(); }
    /// The size of the parent rectangle.
    Vec2 parentSize() const { return parentFrame().local.size(); }
    /// The rectangle in canvas units, scales applied.
    Rect canvasRect() const { return frame().toCanvas(); }
    /// The rectangle in screen pixels (origin bottom-left).
    Rect screenRect() const;
    /// Screen pixels per local unit of this element (canvas scale times inherited scales).
    Vec2 screenScale() const;
    /// The nearest canvas at or above this element, or null.
    Canvas* canvas() const;

    static void describe(Description<RectTransform>& d);

private:
    Frame parentFrame() const;
};

}  // namespace engine
