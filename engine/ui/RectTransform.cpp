/*
 * Computes an element's rectangle by walking up the parents: frame() asks parentFrame(), which
 * calls frame() on the nearest ancestor that has one, until a canvas or the screen ends the chain.
 * The results are not stored, so a change to an ancestor shows in the next call, and each call
 * costs the whole walk. Canvas units become pixels only in screenRect() and screenScale(), through
 * the canvas's scale factor.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

RectTransform::Frame canvasFrame(const Canvas& c) {
    RectTransform::Frame f;
    f.local = {Vec2(0), c.size()};
    return f;
}

// Without a canvas, canvas units are screen pixels.
RectTransform::Frame screenFrame(World& world) {
    RectTransform::Frame f;
    f.local = {Vec2(0), world.system<UiSystem>().screenSize()};
    return f;
}

}  // namespace

Rect RectTransform::Frame::toCanvas() const {
    // A negative scale swaps the two mapped corners, so they are sorted again to keep min below
    // max.
    const Vec2 a = offset + scale * local.min;
    const Vec2 b = offset + scale * local.max;
    return {glm::min(a, b), glm::max(a, b)};
}

void RectTransform::setSize(Vec2 size) {
    // With anchors 0 and 1 in a parent 200 wide, a size of 150 stores a sizeDelta of -50.
    sizeDelta = size - (anchorMax - anchorMin) * parentSize();
}

RectTransform::Frame RectTransform::parentFrame() const {
    for (SceneObject* o = object().parent(); o; o = o->parent()) {
        if (const Canvas* c = o->getComponent<Canvas>()) return canvasFrame(*c);
        if (const RectTransform* r = o->getComponent<RectTransform>()) return r->frame();
    }
    return screenFrame(world());
}

RectTransform::Frame RectTransform::frame() const {
    if (const Canvas* c = object().getComponent<Canvas>()) return canvasFrame(*c);
    const Frame parent = parentFrame();
    const Vec2 pMin = parent.local.min;
    const Vec2 pSize = parent.local.size();
    const Vec2 aMin = pMin + anchorMin * pSize;
    const Vec2 aMax = pMin + anchorMax * pSize;
    const Vec2 size = (aMax - aMin) + sizeDelta;
    const Vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition;
    Frame f;
    f.local.min = pivotAt - size * pivot;
    f.local.max = f.local.min + size;
    // Scale about the pivot: canvas = parent(pivotAt + s * (x - pivotAt)).
    const Vec3& ls = transform().localScale();
    const Vec2 s(ls.x, ls.y);
    f.scale = parent.scale * s;
    // With pivotAt 100, s 2 and an unscaled parent the offset is -100, so local 100 stays at 100
    // and local 110 goes to 120.
    f.offset = parent.offset + parent.scale * (pivotAt - s * pivotAt);
    return f;
}

Canvas* RectTransform::canvas() const {
    for (SceneObject* o = &object(); o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

Rect RectTransform::screenRect() const {
    const Canvas* c = canvas();
    const float k = c ? c->scaleFactor() : 1.0f;
    const Rect r = canvasRect();
    return {r.min * k, r.max * k};
}

Vec2 RectTransform::screenScale() const {
    const Canvas* c = canvas();
    return frame().scale * (c ? c->scaleFactor() : 1.0f);
}

void RectTransform::describe(Description<RectTransform>& d) {
    d.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace engine
