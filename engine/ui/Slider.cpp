/*
 * Turns the pointer's x position into a value: pressed() and dragged() go through follow() to
 * setValue(), which clamps, stores, resizes the fill and then notifies. normalizedValue() is the
 * way back, from the value to the fill's right anchor.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/data/ReadContext.h"

namespace engine {

float Slider::clamped(float v) const {
    // std::clamp needs lo <= hi, so a reversed range with minValue above maxValue is put in order
    // first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setValue(float v) {
    v = clamped(v);
    // Compared after clamping, so a drag past the end of the range does not notify again.
    if (v == value) return;
    value = v;
    showFill();
    invokeBindings(onValueChanged, Value(v), world().log());
    changed_(v);
}

void Slider::setValueWithoutNotify(float v) {
    value = clamped(v);
    showFill();
}

void Slider::showFill() {
    if (RectTransform* rt = fill.get()) rt->setAnchors({0, 0}, {normalizedValue(), 1});
}

void Slider::follow(const PointerEvent& e) {
    if (!interactable) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->screenRect();
    if (r.width() <= 0) return;
    const float t = std::clamp((e.position.x - r.min.x) / r.width(), 0.0f, 1.0f);
    // In a range from 10 to 0, a pointer a quarter of the way along gives 10 + 0.25 * -10 = 7.5.
    setValue(minValue + t * (maxValue - minValue));
}

void Slider::pressed(const PointerEvent& e) {
    follow(e);
}

void Slider::dragged(const PointerEvent& e) {
    follow(e);
}

void Slider::onEnable() {
    UiControl::onEnable();
    showFill();
}

void Slider::check(ReadContext& ctx) {
    if (minValue == maxValue) ctx.error("minValue and maxValue must differ");
    validateBindings(onValueChanged, ArgKind::Float, ctx);
}

void Slider::describe(Description<Slider>& d) {
    d.base<UiControl>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("fill", &Slider::fill)
        .field("onValueChanged", &Slider::onValueChanged)
        .validate(&Slider::check);
}

}  // namespace engine
