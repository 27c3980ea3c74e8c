/*
 * Covers the audio system itself: sounds played at a point, callbacks on each start, the
 * listener's pose, and changing the backend that carries the voices. The tests go through the
 * world's system and inspect the silent backend or a backend of their own. Voice ids belong to the
 * backend that issued them, which is why a source counts as stopped once the backend changes.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/runtime/FrameSystems.h"

using namespace engine;

namespace {

TEST(AudioSystem, ClipAtPointIsAPositionalOneShotThatEnds) {
    World world{frameSystems()};
    auto& audio = world.system<AudioSystem>();
    auto clip = AudioClip::silence(0.1f);
    const VoiceId id = audio.playClipAtPoint(clip, {3, 0, -2}, 0.7f);

    const auto& started = audio.silentBackend().started();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].clip, clip);
    EXPECT_EQ(started[0].voice.position, Vec3(3, 0, -2));
    EXPECT_FLOAT_EQ(started[0].voice.volume, 0.7f);
    EXPECT_FLOAT_EQ(started[0].voice.spatialBlend, 1);
    EXPECT_FALSE(started[0].voice.loop);

    EXPECT_TRUE(audio.backend().isPlaying(id));
    // The 0.1 s clip lasts 6 frames of 1/60 s; the seventh puts the check clearly past its end.
    world.runFrames(7);
    EXPECT_FALSE(audio.backend().isPlaying(id));
    // With no clip there is nothing to start, and the returned id is 0.
    EXPECT_EQ(audio.playClipAtPoint(nullptr, {0, 0, 0}), 0u);
}

TEST(AudioSystem, StartListenersHearEveryClipThatStarts) {
    World world{frameSystems()};
    auto& audio = world.system<AudioSystem>();
    AudioSource& source = world.createObject("speaker").addComponent<AudioSource>();
    // Holds raw clip pointers, which stay valid because line, cue and mutter keep the clips alive
    // to the end of the test.
    std::vector<std::pair<const AudioClip*, VoiceId>> heard;
    const uint32_t id =
        audio.addStartListener([&](const AudioClip& c, VoiceId v) { heard.emplace_back(&c, v); });
    auto line = AudioClip::silence(1), cue = AudioClip::silence(0.5f),
         mutter = AudioClip::silence(2);
    source.setClip(line);
    source.play();
    source.playOneShot(cue);
    const VoiceId atPoint = audio.playClipAtPoint(mutter, {0, 0, 0});
    audio.playClipAtPoint(nullptr, {0, 0, 0});
    ASSERT_EQ(heard.size(), 3u) << "a source's clip, a one-shot and a clip at a point";
    EXPECT_EQ(heard[0].first, line.get());
    // Still matches after the one-shot, so a one-shot does not take over the source's own voice
    // id.
    EXPECT_EQ(heard[0].second, source.voiceId());
    EXPECT_EQ(heard[1].first, cue.get());
    EXPECT_EQ(heard[2].first, mutter.get());
    EXPECT_EQ(heard[2].second, atPoint);
    audio.removeStartListener(id);
    // Starts a voice again, so an unchanged count can only mean that the callback is gone.
    source.play();
    EXPECT_EQ(heard.size(), 3u) << "removed";
}

TEST(AudioSystem, ListenerPoseReachesTheBackendEveryFrame) {
    World world{frameSystems()};
    SceneObject& ears = world.createObject("camera");
    ears.addComponent<AudioListener>();
    auto& audio = world.system<AudioSystem>();
    ears.transform().setPosition({1, 1.6f, -4});
    ears.transform().setEulerAngles({0, 90, 0});
    world.step();
    EXPECT_EQ(audio.silentBackend().listenerPosition(), Vec3(1, 1.6f, -4));
    // A yaw of 90 degrees turns the forward axis to +x, so x near 1 shows that the rotation
    // arrived as well as the position.
    const Vec3 forward = audio.silentBackend().listenerRotation() * kForward;
    EXPECT_NEAR(forward.x, 1, 1e-5);

    ears.setActive(false);
    // Checked without a step: deactivating the object must unregister its listener at once.
    EXPECT_EQ(audio.listener(), nullptr);
}

// Counts calls to stopAll and still forwards them, so that its voices really end and playingVoices
// stays truthful.
class CountingBackend : public SilentAudioBackend {
public:
    void stopAll() override {
        ++stopAlls;
        SilentAudioBackend::stopAll();
    }
    int stopAlls = 0;
};

TEST(AudioSystem, SwitchingBackendStopsTheOldOneAndForgetsItsVoices) {
    World world{frameSystems()};
    auto& source = world.createObject("s").addComponent<AudioSource>();
    source.setClip(AudioClip::silence(10));
    source.play();
    auto& audio = world.system<AudioSystem>();
    audio.setMasterVolume(0.3f);

    CountingBackend device;
    // The system is handed the address of a local. Since device is destroyed before world, the
    // switch to nullptr below also keeps the world from being left with a dangling backend.
    audio.setBackend(&device);
    EXPECT_EQ(audio.silentBackend().playingVoices(), 0u);
    EXPECT_FALSE(source.isPlaying()) << "an old voice id means nothing to the new backend";
    EXPECT_FLOAT_EQ(device.masterVolume(), 0.3f);
    source.play();
    EXPECT_EQ(device.playingVoices(), 1u);

    audio.setBackend(nullptr);
    // Exactly one call: made when this backend was replaced, not when it was installed.
    EXPECT_EQ(device.stopAlls, 1);
    EXPECT_EQ(device.playingVoices(), 0u);
}

}  // namespace
