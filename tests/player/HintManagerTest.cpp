/*
 * Checks the hint bar by watching its text, colour, icons and position over the frames. ShowHint
 * takes a level's list and shows the first entry, UpdateHint moves on to the next, and the static
 * Constant::HintCount carries the place between them: it counts the hints shown, so it is also the
 * index of the next one. A hint starts effects that run over later frames: a blink of text and
 * icons and, from the second hint on, a vertical shake of the bar.
 */
#include "player/HintManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Constant.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// The hint objects of the gameplay scene: the manager, its bar with the text, the two icons.
class Hints : public ::testing::Test {
protected:
    // The pointers are set before the step, so the manager starts fully wired. The bar begins
    // hidden so that a test can see ShowHint open it.
    void SetUp() override {
        bar.setActive(false);
        barRect.setAnchoredPosition(kRest);
        manager.HintText = &text;
        manager.Hintbar = &bar;
        manager.onIcon = &onIcon;
        manager.offIcon = &offIcon;
        world.step();
    }

    // Largest distance of the bar from its resting place over `frames` frames.
    float barTravel(int frames) {
        float most = 0;
        for (int i = 0; i < frames; ++i) {
            world.step();
            // Keeps the largest value, because a shaking bar can pass through rest on a single
            // frame.
            most = std::max(most, std::abs(barRect.anchoredPosition.y - kRest.y));
            EXPECT_EQ(barRect.anchoredPosition.x, kRest.x) << "the shake is vertical only";
        }
        return most;
    }

    // Not zero, so a shake that put the bar back at the origin and not at its own place would
    // fail.
    static constexpr Vec2 kRest{40, -25};
    // Members are built in declaration order, and the references below are made from ones above
    // them, so the world must come before them.
    GameWorld world;
    SceneObject& root = world.createObject("HintManager");
    HintManager& manager = root.addComponent<HintManager>();
    SceneObject& bar = root.createChild("Hintbar");
    RectTransform& barRect = bar.addComponent<RectTransform>();
    Text& text = bar.createChild("HintText").addComponent<Text>();
    SceneObject& onIcon = root.createChild("onIcon");
    SceneObject& offIcon = root.createChild("offIcon");
};

TEST_F(Hints, StepThroughTheLevelShakingEveryHintButTheFirst) {
    manager.ShowHint({"find the box", "take it upstairs", "put it on the bed"});
    EXPECT_TRUE(bar.activeSelf());
    EXPECT_EQ(manager.HintArr.size(), 3u);

    struct Step {
        std::string shown;
        bool shakes;
    };
    // Three hints, five rounds: from the fourth on the list is used up and the closing text
    // repeats, while HintCount keeps rising to 5.
    const std::vector<Step> steps = {
        {"find the box", false}, {"take it upstairs", true}, {"put it on the bed", true},
        {"Good Job!", true},     {"Good Job!", true},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("hint " + std::to_string(i));
        // ShowHint has already shown entry 0.
        if (i > 0) manager.UpdateHint();
        EXPECT_EQ(text.text, steps[i].shown);
        EXPECT_EQ(Constant::HintCount, static_cast<int>(i) + 1);
        const float travel = barTravel(40);  // 0.67 s, past the 0.5 s shake
        if (steps[i].shakes) {
            EXPECT_GT(travel, 5.0f);
            EXPECT_LE(travel, 30.0f);
        } else {
            EXPECT_EQ(travel, 0.0f);
        }
        EXPECT_EQ(barRect.anchoredPosition, kRest) << "the bar comes back to rest";
    }
}

TEST_F(Hints, ShakesInQuickSuccessionKeepTheRestingPlace) {
    // A count of 1 makes the next hint a later one, which shakes the bar. The first UpdateHint
    // moves to "b", the second to "c".
    Constant::HintCount = 1;
    manager.HintArr = {"a", "b", "c"};
    manager.UpdateHint();
    // 7 frames are 0.12 s, well inside the 0.5 s shake. The assertion makes sure the bar is off
    // its place, since a second shake that took the current position for the resting one would
    // leave it displaced.
    world.runFrames(7);
    ASSERT_NE(barRect.anchoredPosition.y, kRest.y);
    manager.UpdateHint();
    barTravel(40);
    EXPECT_EQ(barRect.anchoredPosition, kRest);
}

TEST_F(Hints, HintBarWithoutRectangleShakesItsTransform) {
    SceneObject& plainBar = world.createObject("PlainBar");
    plainBar.transform().setPosition({1, 2, 3});
    // With no RectTransform the shake has to move the object's plain position, around the y of 2
    // set above.
    manager.Hintbar = &plainBar;
    Constant::HintCount = 1;
    manager.UpdateHint();
    float most = 0;
    for (int i = 0; i < 40; ++i) {
        world.step();
        most = std::max(most, std::abs(plainBar.transform().position().y - 2));
    }
    EXPECT_GT(most, 1.0f);
    EXPECT_EQ(plainBar.transform().position(), Vec3(1, 2, 3));
}

TEST_F(Hints, BlinkFlipsTwentyFourTimesAndEndsYellowAndLit) {
    world.time().setFixedFrameTime(0.09f);  // one blink step per frame
    const double shownAt = world.time().time();
    manager.ShowHint({"only"});
    // Step 0 happens inside ShowHint, so each round looks first and steps the world after. Even
    // steps are white and unlit, odd ones yellow and lit; the last, 23, is odd, which is why the
    // blink ends lit.
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const bool lit = i % 2 == 1;
        EXPECT_EQ(text.color, lit ? Color::yellow() : Color::white());
        EXPECT_EQ(onIcon.activeSelf(), lit);
        EXPECT_EQ(offIcon.activeSelf(), !lit);
        world.step();
    }
    // 24 x 0.09 s = 2.16 s after the hint: the blink is over.
    EXPECT_NEAR(world.time().time() - shownAt, 2.16, 1e-4);
    EXPECT_EQ(text.color, Color::yellow());
    EXPECT_TRUE(onIcon.activeSelf());
    EXPECT_FALSE(offIcon.activeSelf());
    world.runFrames(5);
    EXPECT_TRUE(onIcon.activeSelf()) << "nothing blinks after the end";
}

TEST_F(Hints, DisablingTheManagerStopsTheBlink) {
    world.time().setFixedFrameTime(0.09f);
    manager.ShowHint({"only"});
    world.runFrames(3);  // step 3: lit
    ASSERT_TRUE(onIcon.activeSelf());
    manager.setEnabled(false);
    world.runFrames(30);
    EXPECT_TRUE(onIcon.activeSelf());
    EXPECT_FALSE(offIcon.activeSelf());
    EXPECT_EQ(text.color, Color::yellow()) << "frozen where it stopped";
    manager.setEnabled(true);
    // Starts again from step 0, which is white, and does not go on from the step it was stopped
    // at.
    manager.UpdateHint();
    EXPECT_EQ(text.color, Color::white()) << "a new hint blinks again";
}

TEST_F(Hints, InactiveManagerWakesUpForANewHint) {
    root.setActive(false);
    manager.HintArr = {"a"};
    // UpdateHint has to switch the object on itself. The list has one entry, so "a" appears only
    // if HintCount is 0 at this call.
    manager.UpdateHint();
    EXPECT_TRUE(root.activeSelf());
    EXPECT_EQ(text.text, "a");
    EXPECT_EQ(text.color, Color::white()) << "the blink started";
}

TEST_F(Hints, ManualHintsReplaceTheLevelsWhenTheManagerStarts) {
    // A world of its own: the fixture's manager has already started, and the choice between the
    // two lists is made at start.
    GameWorld other;
    SceneObject& o = other.createObject("HintManager");
    HintManager& manual = o.addComponent<HintManager>();
    manual.shouldAssignHintsManually = true;
    manual.customisedHints = {"scene hint"};
    manual.HintArr = {"level hint"};
    other.step();
    EXPECT_EQ(manual.HintArr, std::vector<std::string>{"scene hint"});

    HintManager& automatic = other.createObject("Other").addComponent<HintManager>();
    // The flag is not set here, so the same scene list is ignored.
    automatic.customisedHints = {"scene hint"};
    automatic.HintArr = {"level hint"};
    other.step();
    EXPECT_EQ(automatic.HintArr, std::vector<std::string>{"level hint"});
}

TEST_F(Hints, AnimatorOffStopsTheIconAnimatorAndDialogueDoesNothing) {
    Animator& animator = onIcon.addComponent<Animator>();
    manager.PlayDialogue(nullptr);
    EXPECT_TRUE(animator.enabled());
    // Switches off the animator component alone; the icon object stays active.
    manager.AnimatorOFF();
    EXPECT_FALSE(animator.enabled());
    EXPECT_TRUE(onIcon.activeSelf());
}

}  // namespace
