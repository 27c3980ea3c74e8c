/*
 * Checks when the neighbour mutters on patrol and which clip he uses. The rig sets him at a chosen
 * distance from the player with three clips, then advances the world frame by frame while the
 * silent audio backend records every sound started. The tests read that record together with the
 * component's own timer, next delay and last choice. Time counts only while the player is far
 * enough away.
 */
#include "app/RandomSounds.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// The neighbour muttering on his patrol, and the player at some distance along x.
struct PatrolRig {
    GameWorld world;
    SilentAudioBackend& backend = world.system<AudioSystem>().silentBackend();
    SceneObject& player = world.createObject("Player");
    SceneObject& neighbour = world.createObject("Neighbour");
    RandomSounds& sounds = neighbour.addComponent<RandomSounds>();

    explicit PatrolRig(float distance) {
        neighbour.transform().setPosition({2, 0, 3});
        player.transform().setPosition({2 + distance, 0, 3});
        for (int i = 0; i < 3; ++i)
            sounds.duringPatroling.push_back(AudioClip::silence(1));
        sounds.Target = &player;
    }
    /// Frames of 1/60 s for `seconds`.
    void run(double seconds) { world.runFrames(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST(RandomSounds, FirstMutterOnceTwelveSecondsWereSpentAwayFromThePlayer) {
    PatrolRig rig(10);
    rig.run(11.9);
    EXPECT_EQ(rig.backend.startedCount(), 0u);
    rig.run(0.2);
    ASSERT_EQ(rig.backend.startedCount(), 1u);
    const SilentAudioBackend::Started& s = rig.backend.started().back();
    EXPECT_EQ(s.clip, rig.sounds.duringPatroling[static_cast<size_t>(rig.sounds.lastChosen())]);
    EXPECT_EQ(s.voice.position, Vec3(2, 0, 3)) << "played where the neighbour stands";
    EXPECT_FLOAT_EQ(s.voice.spatialBlend, 1);
    EXPECT_GE(rig.sounds.nextDelay(), 6);
    EXPECT_LE(rig.sounds.nextDelay(), 18);
    // About 0.1 s of the second run is left after the mutter, so a timer that had not been reset
    // would read over 12 here.
    EXPECT_LT(rig.sounds.elapsed(), 0.2f) << "the timer starts again";
}

TEST(RandomSounds, NearThePlayerTheTimerStandsStill) {
    for (float distance : {2.5f, 1.0f, 0.0f}) {
        PatrolRig rig(distance);
        rig.run(20);
        EXPECT_EQ(rig.backend.startedCount(), 0u) << distance;
        EXPECT_EQ(rig.sounds.elapsed(), 0) << distance;

        // The neighbour stands at x = 2, so the player is now 3 away, which is enough for the
        // timer to run, while 2.5 was not. Silence for the next 11.9 s shows that the 20 s spent
        // close by added nothing.
        rig.player.transform().setPosition({5, 0, 3});
        rig.run(11.9);
        EXPECT_EQ(rig.backend.startedCount(), 0u) << distance << ": the time close by counted";
        rig.run(0.2);
        EXPECT_EQ(rig.backend.startedCount(), 1u) << distance;
    }
}

TEST(RandomSounds, LaterMuttersComeEverySixToEighteenSeconds) {
    PatrolRig rig(10);
    std::vector<double> starts;
    bool chosen[3] = {false, false, false};
    for (int frame = 0; frame < 60 * 600; ++frame) {
        const uint64_t before = rig.backend.startedCount();
        rig.world.step();
        if (rig.backend.startedCount() != before) {
            starts.push_back(rig.world.time().time());
            chosen[rig.sounds.lastChosen()] = true;
        }
    }
    // The bound is 33 in whole numbers. With the first mutter at 12 s, the remaining 588 s hold at
    // least 32 more even if every gap is the longest.
    ASSERT_GE(starts.size(), 600u / 18);
    for (size_t i = 1; i < starts.size(); ++i) {
        const double gap = starts[i] - starts[i - 1];
        EXPECT_GE(gap, 6.0) << "gap " << i;
        // Sounds start on frame boundaries, so a gap may overshoot the drawn delay a little; two
        // frames are allowed.
        EXPECT_LE(gap, 18.0 + 2.0 / 60) << "gap " << i;
    }
    EXPECT_TRUE(chosen[0] && chosen[1] && chosen[2]);
}

TEST(RandomSounds, ShortListOrNoTargetDoesNotBreak) {
    PatrolRig shortList(10);
    shortList.sounds.duringPatroling.resize(1);
    shortList.run(200);
    // At most 33, as gaps are never shorter than 6 s. Only an upper bound is checked, so fewer
    // mutters with a shortened list are accepted.
    EXPECT_LE(shortList.backend.startedCount(), 200u / 6);
    for (const auto& s : shortList.backend.started())
        EXPECT_EQ(s.clip, shortList.sounds.duringPatroling[0]);

    PatrolRig noTarget(10);
    noTarget.sounds.Target = nullptr;
    noTarget.run(30);
    EXPECT_EQ(noTarget.backend.startedCount(), 0u);
    EXPECT_TRUE(noTarget.world.log().contains("no Target"));
}

}  // namespace
