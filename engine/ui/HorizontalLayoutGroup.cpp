/*
 * Lays out a row in two passes over the same children: the first sums their widths, the second
 * places them from the left edge that sum gives. Both passes must skip the same children, or the
 * alignment drifts.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void HorizontalLayoutGroup::layout() {
    const RectTransform* own = object().getComponent<RectTransform>();
    if (!own) return;
    const Vec2 box = own->size();
    const Vec2 align = alignmentFactor(childAlignment);

    float rowWidth = 0;
    int count = 0;
    for (const auto& child : object().children()) {
        if (!child->activeSelf()) continue;
        if (const RectTransform* rt = child->getComponent<RectTransform>()) {
            rowWidth += rt->size().x;
            ++count;
        }
    }
    if (count == 0) return;
    rowWidth += spacing * static_cast<float>(count - 1);

    // A row wider than this makes the slack negative; with align.x 0.5 it then overhangs both
    // sides equally.
    const float innerWidth = box.x - paddingLeft - paddingRight;
    const float innerHeight = box.y - paddingTop - paddingBottom;
    // Positions relative to the top-left corner, where every child's anchors go.
    float x = paddingLeft + (innerWidth - rowWidth) * align.x;
    for (const auto& child : object().children()) {
        if (!child->activeSelf()) continue;
        RectTransform* rt = child->getComponent<RectTransform>();
        if (!rt) continue;
        // Read before the anchors change, then written back as the size delta, so the child keeps
        // its size under point anchors.
        const Vec2 size = rt->size();
        // The y axis points up, so offsets from the top are negative: paddingTop 10, innerHeight
        // 100, height 40 and align.y 0.5 give -10 - 60 * 0.5 = -40.
        const float top = -paddingTop - (innerHeight - size.y) * (1.0f - align.y);
        rt->setAnchors(Vec2(0, 1), Vec2(0, 1));
        rt->setSizeDelta(size);
        rt->setAnchoredPosition({x + size.x * rt->pivot.x, top - size.y * (1.0f - rt->pivot.y)});
        x += size.x + spacing;
    }
}

void HorizontalLayoutGroup::onEnable() {
    world().system<UiSystem>().addLayoutGroup(*this);
    layout();
}

void HorizontalLayoutGroup::onDisable() {
    if (UiSystem* ui = world().findSystem<UiSystem>()) ui->removeLayoutGroup(*this);
}

void HorizontalLayoutGroup::describe(Description<HorizontalLayoutGroup>& d) {
    d.field("spacing", &HorizontalLayoutGroup::spacing)
        .field("paddingLeft", &HorizontalLayoutGroup::paddingLeft)
        .field("paddingRight", &HorizontalLayoutGroup::paddingRight)
        .field("paddingTop", &HorizontalLayoutGroup::paddingTop)
        .field("paddingBottom", &HorizontalLayoutGroup::paddingBottom)
        .field("childAlignment", &HorizontalLayoutGroup::childAlignment);
}

}  // namespace engine
