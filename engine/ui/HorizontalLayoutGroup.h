#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"
#include "engine/ui/Alignment.h"

namespace engine {

/// Places the active children that have a RectTransform left to right, in child order, each
/// keeping its size: the first starts at paddingLeft, the next `spacing` after the previous
/// one's right edge. The row as a whole and each child vertically sit inside the padded
/// rectangle by `childAlignment`. Children get point anchors at the parent's top-left corner.
/// Layout runs when the group is enabled, in step 1 and in step 7 of every frame, and on
/// layout(); a disabled group leaves its children where they are.
class HorizontalLayoutGroup : public Component {
public:
    float spacing = 0;
    float paddingLeft = 0;
    float paddingRight = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    Alignment childAlignment = Alignment::UpperLeft;

    /// Lays the children out now.
    void layout();

    void onEnable() override;
    void onDisable() override;
    static void describe(Description<HorizontalLayoutGroup>& d);
};

}  // namespace engine
