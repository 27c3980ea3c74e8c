#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"

using namespace engine;
using uitest::UiScene;

namespace {

// A 200 x 100 box anchored at the canvas's top-right corner, pivot at its own top-right,
// pulled 20 units in from each edge.
TEST(RectTransform, AnchoredRectUnderCanvasScaling) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;  // pixels per canvas unit
        Vec2 canvas;  // canvas size in units
    };
    const Case cases[] = {
        {{1280, 720}, 1, 1, {1280, 720}},
        {{2560, 1440}, 1, 2, {1280, 720}},
        {{1600, 720}, 1, 1, {1600, 720}},        // wider phone: more canvas width
        {{1440, 1080}, 1, 1.5f, {960, 720}},     // 4:3: height matched
        {{1440, 1080}, 0, 1.125f, {1280, 960}},  // width matched
        {{2560, 720}, 0.5f, std::sqrt(2.0f), {2560 / std::sqrt(2.0f), 720 / std::sqrt(2.0f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        UiScene s(c.screen);
        s.canvas.match = c.match;
        EXPECT_NEAR(s.canvas.scaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(s.canvas.size().x, c.canvas.x, 1e-3f);
        EXPECT_NEAR(s.canvas.size().y, c.canvas.y, 1e-3f);
        RectTransform& rt = s.element("Pause", {-20, -20}, {200, 100});
        rt.setAnchors(Vec2(1), Vec2(1));
        rt.setPivot(Vec2(1));
        const Rect r = rt.screenRect();
        EXPECT_NEAR(r.max.x, c.screen.x - 20 * c.scale, 1e-3f);
        EXPECT_NEAR(r.max.y, c.screen.y - 20 * c.scale, 1e-3f);
        EXPECT_NEAR(r.width(), 200 * c.scale, 1e-3f);
        EXPECT_NEAR(r.height(), 100 * c.scale, 1e-3f);
    }
}

TEST(RectTransform, StretchedAnchorsNestingAndScale) {
    UiScene s({2560, 1440});
    // A bar across the bottom: full width less 10 each side, 50 tall.
    RectTransform& bar = s.element("Bar", {0, 40}, {-20, 50});
    bar.setAnchors({0, 0}, {1, 0});
    bar.setPivot({0.5f, 0});
    EXPECT_EQ(bar.canvasRect(), (Rect{{10, 40}, {1270, 90}}));
    EXPECT_EQ(bar.screenRect(), (Rect{{20, 80}, {2540, 180}}));

    // A child filling the bar's right half.
    RectTransform& half = s.element("Half", {0, 0}, {0, 0}, &bar.object());
    half.setAnchors({0.5f, 0}, {1, 1});
    EXPECT_EQ(half.canvasRect(), (Rect{{640, 40}, {1270, 90}}));

    // setSize keeps the anchors and gives the size asked for.
    half.setSize({100, 20});
    EXPECT_EQ(half.size(), Vec2(100, 20));
    EXPECT_EQ(half.anchorMin, Vec2(0.5f, 0));

    // A scale of 2 about the bar's pivot (bottom centre) doubles the bar and its child.
    bar.transform().setLocalScale({2, 2, 1});
    EXPECT_EQ(bar.canvasRect(), (Rect{{-620, 40}, {1900, 140}}));
    EXPECT_EQ(half.size(), Vec2(100, 20)) << "local sizes do not change";
    EXPECT_EQ(half.canvasRect().size(), Vec2(200, 40));
    EXPECT_EQ(half.screenScale(), Vec2(4, 4));

    // A setter moves the rectangle in the same frame.
    bar.setAnchoredPosition({100, 40});
    EXPECT_FLOAT_EQ(bar.canvasRect().center().x, 740);
}

}  // namespace
