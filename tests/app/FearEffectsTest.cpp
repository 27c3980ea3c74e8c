// The heartbeat by the neighbour's distance, the highlight stepping along a footprint trail,
// and a trail handing over to the next when its goal is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/FootprintsBlinking.h"
#include "app/FootprintsDisable.h"
#include "app/HeartBeatEffect.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

struct HeartRig {
    GameWorld world;
    SceneObject& player = world.createObject("Player");
    SceneObject& neighbour = world.createObject("Neighbour");
    AudioSource& beat = player.addComponent<AudioSource>();
    HeartBeatEffect& effect = player.addComponent<HeartBeatEffect>();

    HeartRig() {
        // Longer than the whole test, so that a sound found stopped at the end was stopped by the
        // effect and had not simply run out.
        beat.setClip(AudioClip::silence(30));
        beat.play();
        effect.Neighbour = &neighbour;
        effect.fastHeartBeat = &beat;
        effect.distanceForFastHeartBeat = 20;
    }
    void runFor(float seconds) {
        for (float t = 0; t < seconds; t += kDt)
            world.step(kDt);
    }
};

// Beyond 20 the volume is 0.05 and the pitch goes back to 1. At 18 and 15.5 the volume is a flat
// 0.1. From 12 inwards the volumes fit 1 - distance / 20: 12 gives 0.4 and 5 gives 0.75. The pitch
// is set again only in the close cases, where 5 gives 1.25 and 0 gives 1.5; in between it is kept.
TEST(HeartBeatEffect, VolumeAndPitchFollowTheDistance) {
    // Every case starts at pitch 1.3, so a kept pitch shows.
    struct Case {
        float distance, volume, pitch;
    } cases[] = {
        {25, 0.05f, 1},   {20.5f, 0.05f, 1}, {18, 0.1f, 1.3f},  {15.5f, 0.1f, 1.3f},
        {12, 0.4f, 1.3f}, {10, 0.5f, 1.3f},  {5, 0.75f, 1.25f}, {0, 1, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        HeartRig rig;
        rig.beat.setPitch(1.3f);
        rig.neighbour.transform().setPosition({0, 0, c.distance});
        // One frame is enough, as the first measurement comes on the first step.
        rig.world.step(kDt);
        EXPECT_NEAR(rig.effect.lastDistance(), c.distance, 1e-4f);
        EXPECT_NEAR(rig.beat.volume(), c.volume, 1e-4f);
        EXPECT_NEAR(rig.beat.pitch(), c.pitch, 1e-4f);
    }
}

TEST(HeartBeatEffect, MeasuresTwiceASecondAndStopsForGoodWhenDeactivated) {
    HeartRig rig;
    rig.neighbour.transform().setPosition({25, 0, 0});
    rig.world.step(kDt);
    rig.neighbour.transform().setPosition({5, 0, 0});
    rig.runFor(0.4f);
    EXPECT_NEAR(rig.beat.volume(), 0.05f, 1e-4f) << "no pass before half a second";
    // About 0.6 s since the first measurement, so the second one has now seen the distance of 5.
    rig.runFor(0.2f);
    EXPECT_NEAR(rig.beat.volume(), 0.75f, 1e-4f);
    EXPECT_NEAR(rig.beat.pitch(), 1.25f, 1e-4f);

    // Set before he moves to distance 0, where another pass would give volume 1 and pitch 1.5. The
    // 2 s leave room for several passes.
    rig.effect.isDeactive = true;
    rig.neighbour.transform().setPosition({0, 0, 0});
    rig.runFor(2);
    EXPECT_NEAR(rig.beat.volume(), 0.75f, 1e-4f);
    EXPECT_NEAR(rig.beat.pitch(), 1.25f, 1e-4f);
    EXPECT_TRUE(rig.beat.isPlaying()) << "the effect never stops the sound";
}

struct TrailRig {
    GameWorld world;
    SceneObject& trail = world.createObject("Trail");
    SceneObject& highlight = world.createObject("Highlight");
    FootprintsBlinking* blinking = nullptr;

    explicit TrailRig(int pairs) {
        // Kept off while it is built, so that the blinking starts only when a test turns the trail
        // on, with its pairs in place.
        trail.setActive(false);
        highlight.createChild("Left");
        highlight.createChild("Right");
        blinking = &trail.addComponent<FootprintsBlinking>();
        blinking->highlightedFootstep = &highlight;
        for (int i = 0; i < pairs; ++i) {
            SceneObject& pair = trail.createChild("Pair");
            SceneObject& left = pair.createChild("Left");
            SceneObject& right = pair.createChild("Right");
            // Each pair gets its own pose, so that onPair can tell them apart. Pair 1 has its left
            // foot at z 1 and its right at z 1.4, turned by 20 degrees and scaled to 1.1.
            left.transform().setPosition({-0.2f, 0, float(i)});
            right.transform().setPosition({0.2f, 0, float(i) + 0.4f});
            right.transform().setEulerAngles({0, 10.0f * float(i + 1), 0});
            right.transform().setLocalScale({1, 1, 1 + 0.1f * float(i)});
            blinking->footprints.push_back(&pair);
        }
    }
    /// The pair the highlight stands on, or -1 while on none.
    int onPair() const {
        const Transform& l = highlight.child(0).transform();
        const Transform& r = highlight.child(1).transform();
        for (size_t i = 0; i < blinking->footprints.size(); ++i) {
            const Transform& pl = blinking->footprints[i]->child(0).transform();
            const Transform& pr = blinking->footprints[i]->child(1).transform();
            const Vec3 lift(0, FootprintsBlinking::kLift, 0);
            // The highlight floats kLift above the prints. Neighbouring pairs differ by 10
            // degrees, which gives a dot product of about 0.996, so the limit of 0.9999 keeps them
            // apart; the absolute value is there because q and -q are the same rotation.
            if (glm::distance(l.position(), pl.position() + lift) < 1e-4f &&
                glm::distance(r.position(), pr.position() + lift) < 1e-4f &&
                std::abs(glm::dot(r.rotation(), pr.rotation())) > 0.9999f &&
                glm::distance(r.localScale(), pr.localScale()) < 1e-4f)
                return static_cast<int>(i);
        }
        return -1;
    }
    /// (seconds since the first frame, pair) at every change of pair.
    std::vector<std::pair<float, int>> watch(float seconds) {
        std::vector<std::pair<float, int>> steps;
        int last = onPair();
        // The small allowance keeps rounding from dropping the last frame: 0.25 s is 15 frames.
        for (int f = 1; f * kDt <= seconds + 1e-4f; ++f) {
            world.step(kDt);
            if (onPair() != last) steps.push_back({f * kDt, last = onPair()});
        }
        return steps;
    }
};

TEST(FootprintsBlinking, TheHighlightStepsAlongTheTrailAndStartsAgain) {
    TrailRig rig(3);
    // Away from every pair, so that the first move onto pair 0 counts as a change.
    rig.highlight.child(0).transform().setPosition({9, 9, 9});
    rig.trail.setActive(true);
    // Room for the steps at 0.2, 0.4, 0.6, 0.8 and 1.0 s, but not for a sixth at 1.2 s.
    const auto steps = rig.watch(1.05f);
    const int expected[] = {0, 1, 2, 0, 1};
    ASSERT_EQ(steps.size(), 5u);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].second, expected[i]);
        EXPECT_NEAR(steps[i].first, 0.2f * float(i + 1), 1.5f * kDt);
    }
}

TEST(FootprintsBlinking, ReenablingStartsFromTheFirstPair) {
    TrailRig rig(3);
    rig.trail.setActive(true);
    // Pair 0 comes at 0.2 s and pair 1 at 0.4 s, so the trail is switched off in the middle.
    rig.watch(0.45f);
    ASSERT_EQ(rig.onPair(), 1);
    rig.trail.setActive(false);
    rig.trail.setActive(true);
    const auto steps = rig.watch(0.25f);
    // One step fits into 0.25 s. Had the trail carried on from where it was, that step would have
    // led to pair 2.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].second, 0);
}

TEST(FootprintsDisable, HandsOverToTheNextTrailWhenTheGoalIsGone) {
    GameWorld world;
    SceneObject& table = world.createObject("Table");
    SceneObject& goal = table.createChild("Gift");
    SceneObject& first = world.createObject("ToGift");
    SceneObject& next = world.createObject("ToTable");
    next.setActive(false);
    FootprintsDisable& handOver = first.addComponent<FootprintsDisable>();
    handOver.relatedObject = &goal;
    handOver.nextFootprints = &next;
    // The goal's own flag stays on; it is off only through its parent.
    table.setActive(false);
    for (int i = 0; i < 5; ++i)
        world.step(kDt);
    EXPECT_TRUE(first.activeSelf()) << "a goal that is not on yet is not gone";
    table.setActive(true);
    // The goal is on for this frame. Going off after it has been on is what counts as gone.
    world.step(kDt);
    EXPECT_TRUE(first.activeSelf());
    EXPECT_FALSE(next.activeSelf());
    goal.setActive(false);
    world.step(kDt);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_TRUE(next.activeSelf());
}

}  // namespace
