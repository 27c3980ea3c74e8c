/*
 * Works out which part of an image's rectangle shows for its fill settings, and can size that
 * rectangle from the sprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::setFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

Rect Image::visibleCanvasRect() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->canvasRect();
    if (imageType != ImageType::Filled) return r;
    // Clamped again because fillAmount is a public field that can be set without setFillAmount().
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    switch (fillDirection) {
        case FillDirection::LeftToRight:
            // The edge the fill grows from stays put and the opposite one moves: min.x 10, width
            // 200 and f 0.25 put max.x at 60.
            r.max.x = r.min.x + r.width() * f;
            break;
        case FillDirection::RightToLeft:
            r.min.x = r.max.x - r.width() * f;
            break;
        case FillDirection::BottomToTop:
            r.max.y = r.min.y + r.height() * f;
            break;
        case FillDirection::TopToBottom:
            r.min.y = r.max.y - r.height() * f;
            break;
    }
    return r;
}

void Image::setNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    rt->setSize(Vec2(static_cast<float>(sprite->width()), static_cast<float>(sprite->height())));
}

void Image::describe(Description<Image>& d) {
    d.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("imageType", &Image::imageType)
        .field("fillDirection", &Image::fillDirection)
        .field("fillAmount", &Image::fillAmount);
}

}  // namespace engine
