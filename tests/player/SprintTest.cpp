/*
 * Drives a sprint button in a game world of its own and checks that the stamina bar, player
 * controller, camera animator and run sound agree. Each test builds a SprintRig, calls the
 * button's methods directly instead of sending input, and moves time on in frames of 0.02 s. A bar
 * step lands 0.2 s after it begins, so the frame counts are chosen to fall clearly before or after
 * that delay.
 */
#include "player/Sprint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/AnimationData.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "engine/ui/Image.h"
#include "player/Controller3DExample.h"
#include "player/PlayerComponents.h"
#include "support/GameWorld.h"
#include "support/Journal.h"

using namespace engine;

namespace {

// The smallest graph that has a "Sprint" flag to read back. EXPECT is used because ASSERT cannot
// appear in a function that returns a value, so a parse failure is reported and the empty result
// is still returned.
std::shared_ptr<const AnimationData> sprintAnimation() {
    std::string error;
    auto data = AnimationData::parse(R"({"parameters": [{"name": "Sprint", "type": "bool"}],
        "entry": "Idle", "states": [{"name": "Idle", "clip": "idle"}],
        "clips": [{"name": "idle", "length": 1}]})",
                                     "sprint camera", error);
    EXPECT_TRUE(data) << error;
    return data;
}

// Tells when the sprint button's first child is switched off and on.
class ChildProbe : public Component {
public:
    explicit ChildProbe(Journal& j) : journal(&j) {}
    Journal* journal;
    void onEnable() override { journal->add("child enabled"); }
    void onDisable() override { journal->add("child disabled"); }
};

// A player, a stamina bar, the camera's animator and the sprint button. Frames last one physics
// step (0.02 s), so each frame starts exactly one FillBar.
struct SprintRig {
    // The timed sprint ends through a delayed call by name.
    GameWorld world;
    // The references are initialised in declaration order, so the world must stay first and the
    // button must come before the components added to it.
    SceneObject& player = world.createObject("Player");
    Controller3DExample& controller = player.addComponent<Controller3DExample>();
    Image& bar = world.createObject("EnergyBar").addComponent<Image>();
    Animator& cameraAnimator = world.createObject("Camera").addComponent<Animator>();
    SceneObject& button = world.createObject("SprintButton");
    AudioSource& runSound = button.addComponent<AudioSource>();
    Sprint& sprint = button.addComponent<Sprint>();

    explicit SprintRig(float stamina) {
        bar.setFillAmount(stamina);
        cameraAnimator.setData(sprintAnimation());
        // Starts switched off, so that a later enabled() shows the press turned it on.
        runSound.setEnabled(false);
        sprint.controller = &controller;
        sprint.eneryFiller = &bar;
        sprint.cameraController = &cameraAnimator;
        // One frame has already run when a test takes over, which counts towards the first 0.2 s.
        world.step(0.02f);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(0.02f);
    }
};

// Eight frames after the rig's own make 0.18 s, so nothing has landed yet; four more make 0.26 s,
// after which each frame must change the bar by one step. Draining from 0.5 by at most 32 steps of
// 0.007 leaves it above 0.27, so the empty end cannot disturb the result.
TEST(Sprint, BarMovesOneStepPerPhysicsStepOnceTheFirstDelayHasPassed) {
    struct Case {
        const char* name;
        float stamina;
        bool sprinting;
        float perStep;
    };
    const Case cases[] = {
        {"idle refills", 0.5f, false, Sprint::kRefill},
        {"sprinting drains", 0.5f, true, -Sprint::kDrain},
        {"a full bar stays full", 1.0f, false, 0},
    };
    for (const Case& c : cases) {
        SprintRig rig(c.stamina);
        if (c.sprinting) rig.sprint.onDown();
        const float before = rig.bar.fillAmount;
        rig.frames(8);
        EXPECT_FLOAT_EQ(rig.bar.fillAmount, before) << c.name << ": nothing before 0.2 s";
        rig.frames(4);
        for (int i = 0; i < 20; ++i) {
            const float was = rig.bar.fillAmount;
            rig.frames(1);
            // Subtracting two nearby floats leaves a rounding error, hence the tolerance.
            EXPECT_NEAR(rig.bar.fillAmount - was, c.perStep, 1e-6f) << c.name << ", step " << i;
        }
        EXPECT_EQ(rig.controller.isSprint, c.sprinting) << c.name;
    }
}

TEST(Sprint, PressingSprintsOnlyWithStaminaButAlwaysResumesTime) {
    struct Case {
        const char* name;
        float stamina;
        bool sprints;
    };
    const Case cases[] = {{"stamina left", 0.3f, true}, {"empty bar", 0, false}};
    for (const Case& c : cases) {
        SprintRig rig(c.stamina);
        // Time is stopped first, so the scale of 1 below can only come from the press, even with
        // an empty bar.
        rig.world.time().setTimeScale(0);
        rig.sprint.onDown();
        EXPECT_FLOAT_EQ(rig.world.time().timeScale(), 1) << c.name;
        EXPECT_EQ(rig.controller.isSprint, c.sprints) << c.name;
        // No frame runs between the press and these checks, so the effects must be immediate. A
        // refused press leaves the speed at 5.
        EXPECT_FLOAT_EQ(rig.controller.movementSpeed, c.sprints ? 9 : 5) << c.name;
        EXPECT_EQ(rig.cameraAnimator.getBool("Sprint"), c.sprints) << c.name;
        EXPECT_EQ(rig.runSound.enabled(), c.sprints) << c.name;

        rig.sprint.onUp();
        EXPECT_FALSE(rig.controller.isSprint) << c.name;
        // Release sets 3 whether or not the press sprinted; it does not bring back the 5 from
        // before.
        EXPECT_FLOAT_EQ(rig.controller.movementSpeed, 3) << c.name;
        EXPECT_FALSE(rig.cameraAnimator.getBool("Sprint")) << c.name;
        EXPECT_FALSE(rig.runSound.enabled()) << c.name;
    }
}

TEST(Sprint, RunningDryWhileHeldStopsTheForcedRunButNotTheSpeedSoundOrAnimation) {
    SprintRig rig(0.03f);
    rig.sprint.onDown();
    int frames = 0;
    // The limit of 100 frames ends the loop if the sprint never stops, and the assertion after it
    // then fails.
    while (rig.controller.isSprint && frames < 100) {
        rig.frames(1);
        ++frames;
    }
    ASSERT_FALSE(rig.controller.isSprint) << "the bar never ran dry";
    // Exact equality holds only if the bar is clamped: five drains would take 0.03 to -0.005.
    EXPECT_EQ(rig.bar.fillAmount, 0);
    // 0.03 lasts five drains of 0.007; the first lands after the 0.2 s wait.
    EXPECT_GE(frames, 14);
    // Ten frames of waiting and five drains make about 15, with one frame of slack either way.
    EXPECT_LE(frames, 16);
    EXPECT_FLOAT_EQ(rig.controller.movementSpeed, 9);
    EXPECT_TRUE(rig.cameraAnimator.getBool("Sprint"));
    EXPECT_TRUE(rig.runSound.enabled());

    rig.frames(2);
    EXPECT_GT(rig.bar.fillAmount, 0) << "an exhausted player refills while still holding";
    rig.sprint.onUp();
    EXPECT_FLOAT_EQ(rig.controller.movementSpeed, 3);
    EXPECT_FALSE(rig.cameraAnimator.getBool("Sprint"));
    EXPECT_FALSE(rig.runSound.enabled());
}

TEST(Sprint, TimedSprintFreezesTheBarForItsDuration) {
    SprintRig rig(0.5f);
    // Gets past the first delay, so bar steps are under way when the timed sprint begins.
    rig.frames(20);
    rig.sprint.PlayerSprint();
    EXPECT_TRUE(rig.sprint.onSprint);
    EXPECT_FLOAT_EQ(rig.controller.movementSpeed, rig.sprint.runningSpeed);
    // Steps begun before the timed sprint still land.
    rig.frames(12);
    const float frozen = rig.bar.fillAmount;
    // Three more seconds bring the timed sprint to 3.24 s, still short of its end at 5 s.
    rig.frames(150);
    EXPECT_EQ(rig.bar.fillAmount, frozen);
    // Shows that no new steps are begun during the sprint, not merely that their effect is hidden.
    EXPECT_EQ(rig.sprint.pendingFills(), 0u);
    EXPECT_TRUE(rig.sprint.onSprint);

    rig.frames(100);  // 5 s after the start: the delayed call ends it
    EXPECT_FALSE(rig.sprint.onSprint);
    EXPECT_FLOAT_EQ(rig.controller.movementSpeed, rig.sprint.walkingSpeed);
    // Steps begun after the sprint need 0.2 s to land, and 20 frames give them 0.4 s.
    rig.frames(20);
    EXPECT_GT(rig.bar.fillAmount, frozen);
}

TEST(Sprint, TutorialButtonOnlyRestartsItsFirstChild) {
    Journal journal;  // outlives the rig, whose teardown disables the probe
    SprintRig rig(0.5f);
    rig.sprint.isSprintTutorial = true;
    ChildProbe& probe = rig.button.createChild("Hand").addComponent<ChildProbe>(journal);
    // Drops anything logged while the probe was added, so the list holds only what the press
    // causes.
    journal.clear();
    rig.world.time().setTimeScale(0);

    rig.sprint.onDown();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"child disabled", "child enabled"}));
    EXPECT_TRUE(probe.object().activeSelf());
    EXPECT_FLOAT_EQ(rig.world.time().timeScale(), 1);
    EXPECT_FALSE(rig.controller.isSprint);
    EXPECT_FLOAT_EQ(rig.controller.movementSpeed, 5);
    EXPECT_FALSE(rig.runSound.enabled());

    // 7 differs from the 3, 5 and 9 used elsewhere, so a release that wrote any of those speeds
    // would show.
    rig.controller.movementSpeed = 7;
    rig.sprint.onUp();
    EXPECT_FLOAT_EQ(rig.controller.movementSpeed, 7) << "release does nothing on the tutorial";
}

TEST(Sprint, DeactivatedButtonDropsTheStepsItHadBegun) {
    SprintRig rig(0.5f);
    // Five frames are too few for a step to land, so those begun are still pending.
    rig.frames(5);
    ASSERT_GT(rig.sprint.pendingFills(), 0u);
    rig.button.setActive(false);
    // 0.4 s switched off is longer than the delay, so a step that survived would be overdue by the
    // time the button returns.
    rig.frames(20);
    rig.button.setActive(true);
    const float before = rig.bar.fillAmount;
    // Steps begun after reactivation cannot land within 0.16 s, so a change here could only come
    // from the old ones.
    rig.frames(8);
    EXPECT_EQ(rig.bar.fillAmount, before);
}

}  // namespace
