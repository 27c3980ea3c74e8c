/*
 * Checks the blinking alert message and its sound on a small rig: start or stop the alert, run
 * frames, then read whether the message is active and the source enabled.
 */
#include "ai/AlertIndicator.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// Members are built in the order declared, and each one uses those above it.
struct Rig {
    GameWorld world;
    SceneObject& alert = world.createObject("Alert");
    AudioSource& sound = alert.addComponent<AudioSource>();
    AlertIndicator& indicator = alert.addComponent<AlertIndicator>();
    SceneObject& msg = alert.createChild("Msg");

    Rig() {
        // Both begin off, so the tests can tell that `ShowAlert` switched them on.
        sound.setEnabled(false);
        msg.setActive(false);
        indicator.msg = &msg;
        world.step();
    }
    // Rounds to whole frames at 60 a second: 0.6 gives 36.
    void seconds(float s) { world.runFrames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST(AlertIndicator, BlinksEveryHalfSecondWithItsSound) {
    Rig rig;
    rig.indicator.ShowAlert();
    EXPECT_TRUE(rig.sound.enabled());
    std::vector<bool> shown;
    // Samples before advancing, at 0, 0.5, 1 and 1.5 seconds.
    for (int i = 0; i < 4; ++i) {
        shown.push_back(rig.msg.activeSelf());
        rig.seconds(0.5f);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
}

TEST(AlertIndicator, StopLeavesTheMessageHiddenWhateverTheBlinkShowed) {
    // 0.1 stops while the message shows, 0.6 while it is hidden.
    for (const float stopAfter : {0.1f, 0.6f}) {
        SCOPED_TRACE(stopAfter);
        Rig rig;
        rig.indicator.ShowAlert();
        // A second start must not leave a blink that outlives the stop.
        rig.indicator.ShowAlert();
        rig.seconds(stopAfter);
        rig.indicator.StopAlert();
        EXPECT_FALSE(rig.msg.activeSelf());
        EXPECT_FALSE(rig.sound.enabled());
        rig.seconds(2);
        EXPECT_FALSE(rig.msg.activeSelf()) << "the blink stopped";
    }
}

}  // namespace
