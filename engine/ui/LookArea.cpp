/*
 * Adds up drag movement in moved_ between ticks and lets each tick turn the sum into an axis value
 * and clear it, so a movement counts at most once.
 */
#include "engine/ui/LookArea.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

float LookArea::axis(std::string_view name) const {
    if (name == "Horizontal") return value_.x;
    if (name == "Vertical") return value_.y;
    return 0;
}

void LookArea::pressed(const PointerEvent&) {
    moved_ = Vec2(0);
    value_ = Vec2(0);
    touched_();
}

void LookArea::released(const PointerEvent&, bool) {
    moved_ = Vec2(0);
    value_ = Vec2(0);
    lifted_();
}

void LookArea::dragged(const PointerEvent& e) {
    const RectTransform* rt = rectTransform();
    const Vec2 scale = rt ? rt->screenScale() : Vec2(1);
    moved_ += e.delta / scale;
}

void LookArea::tick(const Input&, float dt) {
    if (!held() || dt <= 0 || fullAxisSpeed <= 0) {
        value_ = Vec2(0);
    } else {
        // With fullAxisSpeed 3000 and dt 0.02 a full axis takes 60 units, so 30 units give 0.5 and
        // 90 clamp to 1.
        value_ = glm::clamp(moved_ / (dt * fullAxisSpeed), Vec2(-1), Vec2(1));
    }
    moved_ = Vec2(0);
}

void LookArea::describe(Description<LookArea>& d) {
    d.base<UiControl>().field("fullAxisSpeed", &LookArea::fullAxisSpeed);
}

}  // namespace engine
