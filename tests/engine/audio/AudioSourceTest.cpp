/*
 * Runs audio sources inside a real world and reads the results back from the silent backend, which
 * tracks voices and playheads. A test sets up a source, calls play or changes a setting, steps the
 * world where time must pass, then compares what the source reports with what the backend holds.
 * The two are linked by the source's voice id, which changes when play starts the clip again.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/runtime/FrameSystems.h"

using namespace engine;

namespace {

// Member order matters: the three references are initialised from world, so world has to be
// declared first. A fresh Rig per test or per case keeps voices and log lines of one from showing
// up in another.
struct Rig {
    World world{frameSystems()};
    SceneObject& object = world.createObject("speaker");
    AudioSource& source = object.addComponent<AudioSource>();
    SilentAudioBackend& backend = world.system<AudioSystem>().silentBackend();
};

/// Frames of 1/60 s until a sound of `seconds` ends.
int framesFor(double seconds) {
    // Rounds up, so a sound that ends inside a frame counts that frame in full: 0.5 s gives 30
    // frames, 0.25 s gives 15.
    return static_cast<int>(std::ceil(seconds * 60));
}

// Playback follows real time: with a time scale of 0 or 0.15 the half-second clip still lasts half
// a second, and only pitch alters that, as length divided by pitch (0.5 / 2 = 0.25 s, 0.5 / 0.5 =
// 1 s).
TEST(AudioSource, PlaysForItsClipLengthInRealTime) {
    struct Case {
        const char* name;
        float timeScale;
        float pitch;
        bool loop;
        double expectSeconds;  // < 0: keeps playing
    };
    const Case cases[] = {
        {"normal time", 1, 1, false, 0.5},
        {"paused game", 0, 1, false, 0.5},
        {"slow motion", 0.15f, 1, false, 0.5},
        {"pitch 2 halves it", 0, 2, false, 0.25},
        {"pitch 0.5 doubles it", 1, 0.5f, false, 1.0},
        {"loop stays on", 0, 1, true, -1},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.world.time().setTimeScale(c.timeScale);
        rig.source.setClip(AudioClip::silence(0.5f));
        rig.source.setPitch(c.pitch);
        rig.source.setLoop(c.loop);
        rig.source.play();
        ASSERT_TRUE(rig.source.isPlaying()) << c.name;
        // A looping source has no end to wait for, so it is run for 2 s, four times the clip
        // length, and then has to be stopped by hand.
        if (c.expectSeconds < 0) {
            rig.world.runFrames(framesFor(2.0));
            EXPECT_TRUE(rig.source.isPlaying()) << c.name;
            rig.source.stop();
            EXPECT_FALSE(rig.source.isPlaying()) << c.name;
            continue;
        }
        const int frames = framesFor(c.expectSeconds);
        // Brackets the end with one frame of tolerance on each side: for 0.5 s the source must
        // still play after 29 frames and be silent after 31. Testing exactly frame 30 would hang
        // on floating-point rounding.
        rig.world.runFrames(frames - 1);
        EXPECT_TRUE(rig.source.isPlaying()) << c.name << " ended early";
        rig.world.runFrames(2);
        EXPECT_FALSE(rig.source.isPlaying()) << c.name << " still playing";
    }
}

TEST(AudioSource, StopEndsAtOnceAndPlayRestarts) {
    Rig rig;
    rig.source.setClip(AudioClip::silence(1));
    rig.source.play();
    rig.world.runFrames(30);
    // The id is saved before the second play, because afterwards the source reports its new voice
    // and the old one could not be looked up.
    const VoiceId first = rig.source.voiceId();
    // 30 frames are about 0.5 s of the 1 s clip; the looser bound of 0.4 leaves room for rounding.
    EXPECT_GT(rig.backend.playhead(first), 0.4);
    rig.source.play();  // from the start again, on a new voice
    EXPECT_FALSE(rig.backend.isPlaying(first));
    EXPECT_EQ(rig.backend.playhead(rig.source.voiceId()), 0);
    // Exactly one voice shows that the restart replaced the first voice instead of layering a
    // second over it.
    EXPECT_EQ(rig.backend.playingVoices(), 1u);
    rig.source.stop();
    EXPECT_FALSE(rig.source.isPlaying());
    EXPECT_EQ(rig.backend.playingVoices(), 0u);
}

TEST(AudioSource, PlayOnEnableAndDisableStops) {
    World world{frameSystems()};
    SceneObject& object = world.createObject("ambience");
    // Deactivated before the component is added, so that the clip and the play-on-enable flag are
    // in place when the source is first enabled.
    object.setActive(false);
    auto& source = object.addComponent<AudioSource>();
    source.setClip(AudioClip::silence(5));
    source.setPlayOnEnable(true);
    EXPECT_FALSE(source.isPlaying());

    object.setActive(true);
    EXPECT_TRUE(source.isPlaying()) << "plays when it becomes enabled";
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying()) << "disabling silences it";
    source.setEnabled(true);
    EXPECT_TRUE(source.isPlaying());
    object.setActive(false);
    EXPECT_FALSE(source.isPlaying()) << "deactivating silences it";
}

// A refused request has to leave three traces: nothing plays, the backend's count of started
// voices stays at 0, and the log says why. The disabled part gives the source a clip first, so
// that the missing clip can't be the reason for the refusal.
TEST(AudioSource, PlayWhileDisabledOrWithoutClipIsIgnoredWithAWarning) {
    Rig rig;
    rig.source.play();
    EXPECT_FALSE(rig.source.isPlaying());
    EXPECT_TRUE(rig.world.log().contains("has no clip"));

    rig.source.setClip(AudioClip::silence(1));
    rig.source.setEnabled(false);
    rig.source.play();
    rig.source.playOneShot(AudioClip::silence(1));
    EXPECT_FALSE(rig.source.isPlaying());
    EXPECT_EQ(rig.backend.startedCount(), 0u);
    EXPECT_TRUE(rig.world.log().contains("not active and enabled"));
}

TEST(AudioSource, SettingsAndPositionReachThePlayingVoice) {
    Rig rig;
    rig.source.setClip(AudioClip::silence(10));
    rig.source.setSpatialBlend(1);
    rig.object.transform().setPosition({1, 2, 3});
    rig.source.play();
    const VoiceId id = rig.source.voiceId();
    ASSERT_NE(rig.backend.voice(id), nullptr);
    EXPECT_EQ(rig.backend.voice(id)->position, Vec3(1, 2, 3));

    // Volume and pitch are read back without a step in between, so the setters must write to the
    // playing voice directly. The position below is checked after a step.
    rig.source.setVolume(0.25f);
    rig.source.setPitch(1.5f);
    EXPECT_FLOAT_EQ(rig.backend.voice(id)->volume, 0.25f);
    EXPECT_FLOAT_EQ(rig.backend.voice(id)->pitch, 1.5f);

    rig.object.transform().setPosition({4, 5, 6});
    rig.world.step();
    EXPECT_EQ(rig.backend.voice(id)->position, Vec3(4, 5, 6)) << "moving sources follow";

    // Out-of-range input is limited rather than rejected: 3 becomes 1.
    rig.source.setVolume(3);
    EXPECT_FLOAT_EQ(rig.source.volume(), 1) << "volume is clamped";
}

TEST(AudioSource, MusicAndEffectsVolumesScaleTheirGroupAtOnce) {
    Rig rig;
    SceneObject& other = rig.world.createObject("radio");
    AudioSource& music = other.addComponent<AudioSource>();
    music.setMusic(true);
    for (AudioSource* s : {&rig.source, &music}) {
        s->setClip(AudioClip::silence(10));
        s->setVolume(0.5f);
        s->play();
    }
    auto volume = [&](AudioSource& s) { return rig.backend.voice(s.voiceId())->volume; };
    auto& audio = rig.world.system<AudioSystem>();
    // Set while both voices are playing and read back with no step between. Each voice's volume is
    // its own times its group's: 0.5 * 0.4 = 0.2 for music, 0.5 * 0.8 = 0.4 for the effect.
    audio.setGroupVolumes(0.4f, 0.8f);
    EXPECT_FLOAT_EQ(volume(music), 0.2f) << "playing music follows the music volume";
    EXPECT_FLOAT_EQ(volume(rig.source), 0.4f) << "an effect follows the effects volume";
    const VoiceId atPoint = audio.playClipAtPoint(AudioClip::silence(1), {0, 0, 0}, 0.5f);
    EXPECT_FLOAT_EQ(rig.backend.voice(atPoint)->volume, 0.4f) << "a sound at a point is an effect";
}

TEST(AudioSource, OneShotsPlayAlongsideAndStopWithTheSource) {
    Rig rig;
    rig.source.setClip(AudioClip::silence(10));
    rig.source.setVolume(0.5f);
    rig.source.play();
    rig.source.playOneShot(AudioClip::silence(10), 0.5f);
    EXPECT_EQ(rig.backend.playingVoices(), 2u);
    ASSERT_EQ(rig.backend.started().size(), 2u);
    // Index 1 is the one-shot, since started() lists voices in the order they began. Its volume
    // argument multiplies the source's own: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(rig.backend.started()[1].voice.volume, 0.25f);
    EXPECT_TRUE(rig.source.isPlaying());

    rig.source.stop();
    EXPECT_EQ(rig.backend.playingVoices(), 0u);
}

TEST(AudioSource, NewClipStopsTheOldOne) {
    Rig rig;
    rig.source.setClip(AudioClip::silence(10));
    rig.source.play();
    // A different clip object of the same length: the swap alone ends the voice, and the new clip
    // waits for its own play call.
    rig.source.setClip(AudioClip::silence(10));
    EXPECT_FALSE(rig.source.isPlaying());
    EXPECT_EQ(rig.backend.playingVoices(), 0u);
}

}  // namespace
