/*
 * Runs one shared scenario against two cue components, NeighborChase and DetectionSound, which
 * differ in range and in the name of their source field. Each case builds a fresh level, checks
 * silence before foundPlayer is set, then checks whether the cue plays and, if it did, stays
 * silent afterwards.
 */
#include "ai/PlayerSoundCue.h"

#include <gtest/gtest.h>

#include "NeighbourLevel.h"
#include "ai/DetectionSound.h"
#include "ai/NeighborChase.h"
#include "engine/audio/AudioClip.h"

using namespace engine;

namespace {

// Gives checkCue one name for a field each component calls differently; a new cue type needs its
// own specialization.
template <class Cue>
AudioSource*& sound(Cue& cue);
template <>
AudioSource*& sound(NeighborChase& cue) {
    return cue.enemyChase;
}
template <>
AudioSource*& sound(DetectionSound& cue) {
    return cue.enemyDetection;
}

// The cue sits east of the wall, far from the neighbour (whose own scan never sees the player
// here); the player stands `offset` from it.
template <class Cue>
void checkCue(float range) {
    struct Case {
        const char* name;
        Vec3 cueAt;
        Vec3 playerOffset;
        bool plays;
    };
    // The last offset includes height: sqrt(1.2² + 6.7²) ≈ 6.81, so range 6.5 stays silent and 7
    // plays.
    const Case cases[] = {
        {"in sight, 4 units", {10, 1.2f, -8}, {0, -1.2f, 4}, true},
        {"behind the wall", {10, 1.2f, -2}, {0, -1.2f, 4}, false},
        {"6.8 units", {10, 1.2f, -9}, {0, -1.2f, 6.7f}, range > 6.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NeighbourLevel level;
        SceneObject& o = level.world.createObject("Cue");
        o.transform().setPosition(c.cueAt);
        auto& source = o.addComponent<AudioSource>();
        source.setClip(AudioClip::silence(30));
        Cue& cue = o.addComponent<Cue>();
        sound(cue) = &source;
        EXPECT_EQ(cue.distance, range);
        EXPECT_EQ(cue.interval, 0.2f);
        level.placePlayer(c.cueAt + c.playerOffset);
        level.seconds(0.5f);
        EXPECT_EQ(cue.target, level.player);
        EXPECT_EQ(cue.alert, level.alert);
        EXPECT_FALSE(source.isPlaying()) << "not before the neighbour has spotted the player";

        level.alert->foundPlayer = true;
        // Slightly longer than the 0.2 interval, so one check falls inside it.
        level.seconds(0.25f);
        EXPECT_EQ(source.isPlaying(), c.plays);
        EXPECT_EQ(cue.foundPlayer, c.plays);
        if (c.plays) {
            // Stopped by hand, so a second start within the next second would show as playing.
            source.stop();
            level.seconds(1);
            EXPECT_FALSE(source.isPlaying()) << "once per scene";
        }
    }
}

TEST(PlayerSoundCue, ChaseCuePlaysOnceWithinItsRangeAfterTheFirstSighting) {
    checkCue<NeighborChase>(6.5f);
}

TEST(PlayerSoundCue, DetectionCuePlaysOnceWithinItsRangeAfterTheFirstSighting) {
    checkCue<DetectionSound>(7);
}

}  // namespace
