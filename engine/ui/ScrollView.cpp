/*
 * Moves the content by changing its anchoredPosition; drags, inertia and setNormalizedPosition()
 * go through moveContent(), which clamps it to the viewport. Rectangles are compared in canvas
 * units while positions and velocity_ are in the units of the content's parent, and
 * contentUnitScale() converts between them. Drag events collect the movement made in
 * moveThisFrame_; tick() turns it into a velocity, runs the inertia after the release, and then
 * compares the content's corner with lastSeen_ to report movement from whatever source.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
constexpr float kRestSpeed = 1;  // content units per second below which inertia stops
}

Rect ScrollView::viewRect() const {
    if (const RectTransform* v = viewport.get()) return v->canvasRect();
    const RectTransform* own = rectTransform();
    return own ? own->canvasRect() : Rect{};
}

Vec2 ScrollView::contentUnitScale() const {
    const RectTransform* c = content.get();
    const Vec3& s = c->transform().localScale();
    const Vec2 own(s.x == 0 ? 1 : s.x, s.y == 0 ? 1 : s.y);
    // frame().scale includes the content's own scale, which does not affect anchoredPosition, so
    // it is divided out and the parent's scale remains.
    return c->frame().scale / own;
}

BVec2 ScrollView::moveContent(Vec2 delta) {
    RectTransform* c = content.get();
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    c->setAnchoredPosition(c->anchoredPosition + delta);

    const Rect view = viewRect();
    const Rect r = c->canvasRect();
    Vec2 fix(0);
    BVec2 stopped(false);
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        const float size = r.max[axis] - r.min[axis];
        const float viewSize = view.max[axis] - view.min[axis];
        // Content 300 wide in a view from 0 to 100 may have its left edge from -200 to 0; at 20 it
        // is moved back by 20.
        float lo = view.max[axis] - size, hi = view.min[axis];
        // Smaller content rests at the left (x) or top (y) edge.
        if (size <= viewSize) lo = hi = axis == 0 ? view.min.x : view.max.y - size;
        const float at = r.min[axis];
        const float clamped = at < lo ? lo : (at > hi ? hi : at);
        fix[axis] = clamped - at;
        // The tolerance keeps float rounding from counting as a stop, which would end the inertia
        // on that axis.
        stopped[axis] = std::abs(fix[axis]) > 1e-4f;
    }
    if (stopped.x || stopped.y)
        c->setAnchoredPosition(c->anchoredPosition + fix / contentUnitScale());
    return stopped;
}

Vec2 ScrollView::normalizedPosition() const {
    const RectTransform* c = content.get();
    if (!c) return Vec2(0);
    const Rect view = viewRect();
    const Rect r = c->canvasRect();
    Vec2 n(0);
    for (int axis = 0; axis < 2; ++axis) {
        const float spare = (r.max[axis] - r.min[axis]) - (view.max[axis] - view.min[axis]);
        // Content 300 wide at -50 in a view from 0 to 100 has 200 to spare, so this gives 50 / 200
        // = 0.25.
        if (spare > 1e-4f) n[axis] = (view.min[axis] - r.min[axis]) / spare;
    }
    return n;
}

void ScrollView::setNormalizedPosition(Vec2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    const Rect view = viewRect();
    const Rect r = c->canvasRect();
    Vec2 move(0);
    for (int axis = 0; axis < 2; ++axis) {
        const float spare = (r.max[axis] - r.min[axis]) - (view.max[axis] - view.min[axis]);
        if (spare > 1e-4f) move[axis] = (view.min[axis] - position[axis] * spare) - r.min[axis];
    }
    moveContent(move / contentUnitScale());
}

void ScrollView::onEnable() {
    UiControl::onEnable();
    // The first tick after enabling only records the position and reports no change.
    seen_ = false;
    velocity_ = Vec2(0);
}

void ScrollView::dragBegan(const PointerEvent& e) {
    velocity_ = Vec2(0);
    moveThisFrame_ = Vec2(0);
    if (const RectTransform* c = content.get()) dragStartContent_ = c->anchoredPosition;
    beginDrag_(e);
}

void ScrollView::dragged(const PointerEvent& e) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vec2 before = c->anchoredPosition;
    const Vec2 screenPerUnit =
        contentUnitScale() * (c->canvas() ? c->canvas()->scaleFactor() : 1.0f);
    // The content follows the pointer from the press, so the threshold's distance is not lost.
    const Vec2 wanted = dragStartContent_ + (e.position - e.pressPosition) / screenPerUnit;
    moveContent(wanted - before);
    // Only the distance left after clamping counts, so dragging against an edge builds up no speed
    // for the inertia.
    moveThisFrame_ += c->anchoredPosition - before;
}

void ScrollView::dragEnded(const PointerEvent& e) {
    endDrag_(e);
}

void ScrollView::tick(const Input&, float dt) {
    RectTransform* c = content.get();
    if (!c) return;
    if (dragging()) {
        if (dt > 0) velocity_ = moveThisFrame_ / dt;
        moveThisFrame_ = Vec2(0);
    } else if (!inertia) {
        velocity_ = Vec2(0);
    } else if (glm::length(velocity_) > kRestSpeed && dt > 0) {
        // The power makes the slowing independent of the frame rate: at 0.135, one tick of 0.5 s
        // or two of 0.25 s both leave about 37% of the speed.
        velocity_ *= std::pow(decelerationRate, dt);
        const BVec2 stopped = moveContent(velocity_ * dt);
        if (stopped.x) velocity_.x = 0;
        if (stopped.y) velocity_.y = 0;
        if (glm::length(velocity_) <= kRestSpeed) velocity_ = Vec2(0);
    } else {
        velocity_ = Vec2(0);
    }

    const Vec2 at = c->canvasRect().min;
    if (seen_ && at != lastSeen_) {
        lastSeen_ = at;
        const Vec2 n = normalizedPosition();
        invokeBindings(onValueChanged, Value(n), world().log());
        valueChanged_(n);
    }
    // The position from before the callbacks is stored, so a move made by a listener is reported
    // in the next tick.
    lastSeen_ = at;
    seen_ = true;
}

void ScrollView::check(ReadContext& ctx) {
    validateBindings(onValueChanged, ArgKind::Vec2, ctx);
}

void ScrollView::describe(Description<ScrollView>& d) {
    d.base<UiControl>()
        .field("horizontal", &ScrollView::horizontal)
        .field("vertical", &ScrollView::vertical)
        .field("inertia", &ScrollView::inertia)
        .field("decelerationRate", &ScrollView::decelerationRate)
        .field("content", &ScrollView::content)
        .field("viewport", &ScrollView::viewport)
        .field("onValueChanged", &ScrollView::onValueChanged)
        .validate(&ScrollView::check);
}

}  // namespace engine
