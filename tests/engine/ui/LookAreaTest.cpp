/*
 * Checks an area that turns finger movement into per-frame axis values, unlike a stick, whose
 * value lasts while the finger rests off centre. The first finger down owns the area until it
 * lifts or the area is deactivated, and the touched and lifted events mark that span. The last
 * test covers how the UI picks its current look area among the enabled ones.
 */
#include "engine/ui/LookArea.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "support/Journal.h"

using namespace engine;
using uitest::UiScene;

namespace {

struct LookScene : UiScene {
    Journal journal;
    // Declared before look because look's element is created under hud; deactivating hud therefore
    // also deactivates the area.
    SceneObject& hud;
    LookArea& look;
    LookScene()
        : hud(root.createChild("HUD")),
          look(element("Look", {960, 360}, {640, 720}, &hud).object().addComponent<LookArea>()) {
        look.fingerTouched().add([this] { journal.add("touched"); });
        look.fingerLifted().add([this] { journal.add("lifted"); });
    }
};

TEST(LookArea, DragDeltaPerFrameBecomesAxisValues) {
    LookScene s;
    s.look.fullAxisSpeed = 3000;
    s.input.touchDown(3, {800, 300});
    s.world.step();
    EXPECT_EQ(s.journal.lines, std::vector<std::string>{"touched"});
    EXPECT_EQ(s.look.value(), Vec2(0));

    struct Frame {
        Vec2 to;
        Vec2 expected;
    };
    // At 1/60 s a frame, 3000 units per second is 50 units a frame.
    const Frame frames[] = {
        {{825, 300}, {0.5f, 0}}, {{825, 290}, {0, -0.2f}}, {{825, 290}, {0, 0}},
        {{925, 340}, {1, 1}},    {{900, 340}, {-0.5f, 0}},
    };
    // Each value is the frame's movement over 50, capped at 1: 25 units give 0.5, while 100 units
    // would be 2 and read 1.
    for (const Frame& f : frames) {
        s.input.touchMove(3, f.to);
        s.world.step();
        EXPECT_NEAR(s.look.horizontal(), f.expected.x, 1e-4f);
        EXPECT_NEAR(s.look.axis("Vertical"), f.expected.y, 1e-4f);
    }
    // No move is fed this time, so the last delta must not linger.
    s.world.step();
    EXPECT_EQ(s.look.value(), Vec2(0)) << "a finger at rest reads 0";
    s.input.touchUp(3, {900, 340});
    s.world.step();
    EXPECT_EQ(s.journal.lines, (std::vector<std::string>{"touched", "lifted"}));
    EXPECT_FALSE(s.look.fingerDown());
}

TEST(LookArea, DeactivatedWhileTouchedReportsTheLift) {
    LookScene s;
    s.press({800, 300});
    s.move({850, 300});
    ASSERT_GT(s.look.horizontal(), 0);
    // The lift is reported inside this call, with no frame in between.
    s.hud.setActive(false);
    EXPECT_EQ(s.journal.lines, (std::vector<std::string>{"touched", "lifted"}));
    EXPECT_EQ(s.look.value(), Vec2(0));
    s.hud.setActive(true);
    s.move({900, 300});
    EXPECT_EQ(s.look.value(), Vec2(0));
    // The lift was already reported on deactivation, so the real release must not add a second
    // one.
    s.release({900, 300});
    EXPECT_EQ(s.journal.count("lifted"), 1);
}

TEST(LookArea, SecondFingerOnAHeldAreaIsTakenButIgnored) {
    LookScene s;
    s.input.touchDown(0, {800, 300});
    // The second finger lands inside the same area; it must neither fire touched again nor pass
    // through as a world tap.
    s.input.touchDown(1, {1000, 300});
    s.world.step();
    EXPECT_EQ(s.journal.count("touched"), 1);
    EXPECT_FALSE(s.ui.takeWorldTap().has_value());
    s.input.touchUp(1, {1000, 300});
    s.world.step();
    EXPECT_TRUE(s.look.fingerDown()) << "only the finger that touched it lifts it";
}

TEST(LookArea, TheUiKnowsTheEnabledLookAreaAsControlsComeAndGo) {
    LookScene s;
    EXPECT_EQ(s.ui.lookArea(), &s.look);
    s.hud.setActive(false);
    EXPECT_EQ(s.ui.lookArea(), nullptr) << "deactivated";
    s.hud.setActive(true);
    EXPECT_EQ(s.ui.lookArea(), &s.look);
    // Switching the first area off before the second is created makes the second the earlier one
    // to be enabled.
    s.look.setEnabled(false);
    auto& second = s.element("Second", {320, 360}, {640, 720}).object().addComponent<LookArea>();
    EXPECT_EQ(s.ui.lookArea(), &second) << "the only enabled one";
    // Coming back puts this area behind the second, although it was created first.
    s.look.setEnabled(true);
    EXPECT_EQ(s.ui.lookArea(), &second) << "enabled first, found first";
    s.world.destroy(second.object());
    // After this step the destroyed area is gone and the one still enabled takes over.
    s.world.step();
    EXPECT_EQ(s.ui.lookArea(), &s.look);
}

}  // namespace
