/*
 * Turns a finger's position, or the keyboard axes while nothing holds the stick, into value_ and
 * moves the handle to match. Both paths overwrite value_, so the latest writer wins.
 */
#include "engine/ui/Joystick.h"

#include "engine/ui/Input.h"

namespace engine {

Vec2 Joystick::axesFor(Vec2 offset, float radius, float deadZone) {
    if (radius <= 0) return Vec2(0);
    Vec2 v = offset / radius;
    float m = glm::length(v);
    if (m > 1) {
        v /= m;
        m = 1;
    }
    // The last two tests keep the divisions by m and by 1 - deadZone away from zero.
    if (m <= deadZone || m == 0 || deadZone >= 1) return Vec2(0);
    // With radius 100 and dead zone 0.2, an offset of 60 gives m 0.6 and an output length of 0.4 /
    // 0.8 = 0.5.
    return v * ((m - deadZone) / (1 - deadZone) / m);
}

float Joystick::axis(std::string_view name) const {
    if (name == "Horizontal") return value_.x;
    if (name == "Vertical") return value_.y;
    return 0;
}

void Joystick::follow(Vec2 screen) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Vec2 scale = rt->screenScale();
    // Dividing by the scale turns pixels into canvas units, the unit of radius.
    const Vec2 offset = (screen - rt->screenRect().center()) / scale;
    value_ = axesFor(offset, radius, deadZone);
    show(offset);
}

void Joystick::show(Vec2 offset) {
    RectTransform* h = handle.get();
    if (!h) return;
    const float m = glm::length(offset);
    // Ignores the dead zone, so the handle moves even while the axes read 0.
    h->setAnchoredPosition(m > radius && m > 0 ? offset * (radius / m) : offset);
}

void Joystick::dragEnded(const PointerEvent&) {
    value_ = Vec2(0);
    show(Vec2(0));
}

void Joystick::tick(const Input& input, float) {
    if (held() || !useKeyboard) return;
    Vec2 keys(input.axis("Horizontal"), input.axis("Vertical"));
    const float m = glm::length(keys);
    // W and D together give (1, 1), which becomes about (0.71, 0.71).
    if (m > 1) keys /= m;
    value_ = keys;
    show(keys * radius);
}

void Joystick::onDisable() {
    UiControl::onDisable();
    // Keyboard deflection is not a hold, but a hidden stick must not keep steering either.
    value_ = Vec2(0);
    show(Vec2(0));
}

void Joystick::describe(Description<Joystick>& d) {
    d.base<UiControl>()
        .field("radius", &Joystick::radius)
        .field("deadZone", &Joystick::deadZone)
        .field("useKeyboard", &Joystick::useKeyboard)
        .field("handle", &Joystick::handle);
}

}  // namespace engine
