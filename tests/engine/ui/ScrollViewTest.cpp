/*
 * Checks a scroll view that drags a wide strip sideways inside a narrower window. Pointer presses
 * and moves pass a drag threshold, shift the content, and raise begin, end and value events that
 * the fixture records. The normalised position is the share of the spare width already scrolled.
 * Inertia moves the content on after a release, so tests that need exact positions turn it off
 * before pressing.
 */
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "support/Journal.h"

using namespace engine;
using uitest::UiScene;

namespace {

// A pager: a 400 x 200 view (x 440..840, y 260..460) over a strip of four 400-wide pages.
struct Pager : UiScene {
    ScrollView& view = control<ScrollView>("View", {640, 360}, {400, 200});
    // Half of 1600 is 800, so the strip's left edge starts level with the view's at x 440, showing
    // the first page.
    RectTransform& strip = element("Strip", {800, 100}, {1600, 200}, &view.object());
    Journal journal;
    std::vector<Vec2> values;
    Pager() {
        view.setContent(&strip);
        view.vertical = false;
        view.beginDrag().add([this](const PointerEvent& e) {
            journal.add("begin " + std::to_string(int(e.pressPosition.x)) + " " +
                        std::to_string(int(e.position.x)));
        });
        view.endDrag().add([this](const PointerEvent& e) {
            journal.add("end " + std::to_string(int(e.position.x)));
        });
        view.valueChanged().add([this](Vec2 v) { values.push_back(v); });
        // Runs one frame so that each test starts from a settled view.
        world.step();
    }
};

TEST(ScrollView, DragEventsCarryThePressAndPointerPositions) {
    Pager p;
    p.view.inertia = false;
    p.press({700, 360});
    // Five units is too little to start a drag; the next move, 100 from the press, does.
    p.move({695, 360});
    EXPECT_TRUE(p.journal.lines.empty()) << "no drag inside the threshold";
    p.move({600, 360});
    p.move({500, 380});
    p.release({500, 380});
    EXPECT_EQ(p.journal.lines, (std::vector<std::string>{"begin 700 600", "end 500"}));
    // The content moves by the whole 500 - 700 = -200 from the press, including the part under the
    // threshold, and ignores the 20 units of vertical movement.
    EXPECT_EQ(p.strip.anchoredPosition, Vec2(800 - 200, 100)) << "horizontal only";
}

TEST(ScrollView, NormalisedPositionFollowsTheContentAndIsClamped) {
    struct Case {
        float dragBy;
        float expectedX;  // normalised
    };
    // 1200 units of spare width: dragging left by d shows d / 1200 of the way.
    const Case cases[] = {{-300, 0.25f}, {-1200, 1}, {-2000, 1}, {200, 0}, {-600, 0.5f}};
    for (const Case& c : cases) {
        Pager p;
        p.view.inertia = false;
        p.press({700, 360});
        // A drag of -300 gives 300 / 1200 = 0.25. At -2000 the content stops at the far end with
        // 1, and at 200 it is held at the start with 0.
        p.move({700 + c.dragBy, 360});
        p.release({700 + c.dragBy, 360});
        p.world.step();
        EXPECT_NEAR(p.view.normalizedPosition().x, c.expectedX, 1e-5f) << c.dragBy;
        if (c.expectedX == 0) continue;  // clamped back to the start: nothing moved
        ASSERT_FALSE(p.values.empty());
        EXPECT_NEAR(p.values.back().x, c.expectedX, 1e-5f) << "value changed carries it";
    }
    Pager p;
    p.view.setNormalizedPosition({0.75f, 0});
    // 0.75 of the 1200 spare units is 900, so the strip's left edge lies that far left of the
    // view's.
    EXPECT_FLOAT_EQ(p.strip.canvasRect().min.x, 440 - 900);
}

TEST(ScrollView, InertiaCarriesOnAfterTheReleaseUntilStopped) {
    Pager p;
    p.press({800, 360});
    p.move({790, 360});
    p.move({760, 360});
    p.move({730, 360});  // 30 units a frame: 1800 per second
    p.release({730, 360});
    const float released = p.strip.anchoredPosition.x;
    // The release frame already spent one frame of inertia.
    EXPECT_NEAR(p.view.velocity().x, -1800 * std::pow(0.135f, 1.0f / 60), 1);
    // Velocity has decayed to about 1741 units per second, so this frame covers at most 1741 / 60,
    // or 29 units, less than the drag's 30.
    p.world.step();
    const float after = p.strip.anchoredPosition.x;
    EXPECT_LT(after, released);
    EXPECT_GT(after, released - 30) << "slower than the drag";
    p.view.stopMovement();
    p.world.runFrames(3);
    EXPECT_EQ(p.strip.anchoredPosition.x, after);
    EXPECT_EQ(p.view.velocity(), Vec2(0));
}

TEST(ScrollView, ContentMovedByCodeReportsAValueChangeNextFrame) {
    Pager p;
    // Drops anything reported during the fixture's own first frame, so the count below starts from
    // zero.
    p.values.clear();
    p.strip.setAnchoredPosition({800 - 400, 100});
    EXPECT_TRUE(p.values.empty());
    p.world.step();
    ASSERT_EQ(p.values.size(), 1u);
    // The strip moved 400 of 1200 spare units.
    EXPECT_NEAR(p.values[0].x, 1.0f / 3.0f, 1e-5f);
    p.world.step();
    EXPECT_EQ(p.values.size(), 1u) << "no change, no event";
}

TEST(ScrollView, DeactivatedWhileDraggedEndsTheDrag) {
    Pager p;
    p.press({700, 360});
    p.move({650, 360});
    // Ends the drag at once, with the last known pointer position, 650.
    p.view.object().setActive(false);
    EXPECT_EQ(p.journal.lines, (std::vector<std::string>{"begin 700 650", "end 650"}));
    p.view.object().setActive(true);
    // The pointer is still down, but the ended drag must not resume or report a second end.
    p.move({600, 360});
    p.release({600, 360});
    EXPECT_EQ(p.journal.lines.size(), 2u);
}

}  // namespace
