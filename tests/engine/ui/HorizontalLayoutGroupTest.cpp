/*
 * Checks how a horizontal layout group positions its children, using a fresh strip for each
 * scenario. Children are made under the strip, then placed by a frame step, a direct layout() call
 * or re-enabling the group, and the resulting canvas rectangles are compared with hand-worked
 * ones. Y grows upward, so top padding lowers a child's upper edge.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"

using namespace engine;
using uitest::UiScene;

namespace {

struct Row {
    // Must stay first: the members below are initialised in declaration order, strip from this
    // scene and group from strip.
    UiScene s;
    RectTransform& strip = s.element("Strip", {350, 150}, {500, 100});  // x 100..600, y 100..200
    HorizontalLayoutGroup& group = strip.object().addComponent<HorizontalLayoutGroup>();
    RectTransform& make(const std::string& name, float width, float height) {
        RectTransform& rt = s.element(name, {0, 0}, {width, height}, &strip.object());
        rt.setPivot({0.3f, 0.8f});  // any pivot: layout places the rectangle, not the pivot
        return rt;
    }
};

TEST(HorizontalLayoutGroup, PlacesActiveChildrenLeftToRight) {
    Row row;
    row.group.spacing = 20;
    row.group.paddingLeft = 10;
    row.group.paddingTop = 5;
    RectTransform& a = row.make("a", 50, 40);
    RectTransform& hidden = row.make("hidden", 80, 40);
    RectTransform& b = row.make("b", 60, 30);
    hidden.object().setActive(false);
    row.s.world.step();
    // The left edge is 100 + 10 = 110 and the top is 200 - 5 = 195. The next visible child starts
    // at 160 + 20 = 180.
    EXPECT_EQ(a.canvasRect(), (Rect{{110, 155}, {160, 195}}));
    EXPECT_EQ(b.canvasRect(), (Rect{{180, 165}, {240, 195}})) << "the inactive child takes no room";
    EXPECT_EQ(a.size(), Vec2(50, 40)) << "children keep their sizes";
}

TEST(HorizontalLayoutGroup, AlignsTheRowInsideThePadding) {
    struct Case {
        Alignment alignment;
        Rect first;
    };
    // Row of 50 + 10 + 50 = 110 wide in an inner box of 480 x 80 (padding 10 all round).
    const Case cases[] = {
        {Alignment::UpperLeft, {{110, 150}, {160, 190}}},
        {Alignment::MiddleCenter, {{295, 130}, {345, 170}}},
        {Alignment::LowerRight, {{480, 110}, {530, 150}}},
    };
    // The inner box is x 110..590, y 110..190. Centring halves the spare 480 - 110 = 370, giving x
    // 110 + 185 = 295, and the spare height 80 - 40, giving y 130.
    for (const Case& c : cases) {
        Row row;
        row.group.spacing = 10;
        row.group.paddingLeft = row.group.paddingRight = 10;
        row.group.paddingTop = row.group.paddingBottom = 10;
        row.group.childAlignment = c.alignment;
        RectTransform& first = row.make("a", 50, 40);
        RectTransform& second = row.make("b", 50, 40);
        row.group.layout();
        EXPECT_EQ(first.canvasRect(), c.first) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(second.canvasRect().min.x, c.first.max.x + 10);
    }
}

TEST(HorizontalLayoutGroup, ReEnablingLaysOutNewChildrenAtOnce) {
    Row row;
    row.s.world.step();
    RectTransform& page1 = row.make("Page1", 100, 100);
    RectTransform& page2 = row.make("Page2", 100, 100);
    // No frame runs between this toggle and the checks, so enabling itself must do the layout.
    row.group.setEnabled(false);
    row.group.setEnabled(true);
    EXPECT_FLOAT_EQ(page1.canvasRect().min.x, 100);
    EXPECT_FLOAT_EQ(page2.canvasRect().min.x, 200);
    row.group.setEnabled(false);
    page2.setAnchoredPosition({0, 0});
    row.s.world.step();
    EXPECT_NE(page2.canvasRect().min.x, 200) << "a disabled group leaves its children alone";
}

}  // namespace
