/*
 * Converts between screen pixels and canvas units, and keeps the canvas registered with the UI
 * system while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::scaleFactor() const {
    const Vec2 screen = world().system<UiSystem>().screenSize();
    // Keeps zero or negative sizes out of the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    const float m = std::clamp(match, 0.0f, 1.0f);
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    // With match 0.5, a screen twice as wide and half as tall gives logs 1 and -1, so the scale is
    // 2^0 = 1.
    return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::size() const {
    return world().system<UiSystem>().screenSize() / scaleFactor();
}

void Canvas::onEnable() {
    world().system<UiSystem>().addCanvas(*this);
}

void Canvas::onDisable() {
    if (UiSystem* ui = world().findSystem<UiSystem>()) ui->removeCanvas(*this);
}

void Canvas::describe(Description<Canvas>& d) {
    d.field("referenceResolution", &Canvas::referenceResolution)
        .field("match", &Canvas::match)
        .field("sortOrder", &Canvas::sortOrder);
}

}  // namespace engine
