// Positional sound mixed into memory through OpenAL Soft's loopback device.
#include "frontend/audio/OpenAlAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/RequireSystem.h"

using engine::Quat;
using engine::Vec3;

namespace {

// A mono clip, because OpenAL places only mono sounds in space and plays stereo ones as they are.
// The sine moves 0.05 radians a sample, which at 44100 Hz is 44100 * 0.05 / 6.283, about 351 Hz;
// its peak of 12000 stays well inside the 16-bit range.
std::shared_ptr<const engine::AudioClip> tone(float seconds, int rate = 44100) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(12000 * std::sin(static_cast<double>(i) * 0.05));
    return std::make_shared<engine::AudioClip>(rate, 1, std::move(samples));
}

// Energy of the left and right channels over `frames` mixed frames.
std::pair<double, double> mix(OpenAlAudioBackend& audio, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    // A loopback device mixes only when asked, so this call is also what moves the playing voices
    // on, by the given number of frames.
    audio.renderLoopback(out.data(), frames);
    double left = 0, right = 0;
    for (int i = 0; i < frames; ++i) {
        // The output is interleaved stereo: frame i has its left sample at 2i and its right one at
        // 2i + 1.
        left += std::abs(out[static_cast<size_t>(i) * 2]);
        right += std::abs(out[static_cast<size_t>(i) * 2 + 1]);
    }
    return {left, right};
}

struct Placement {
    const char* name;
    // In degrees: 90 about y turns the listener from facing +z to facing +x.
    Vec3 listenerEuler;
    Vec3 source;
    bool louderRight;
};

class OpenAlAudioBackendTest : public ::testing::TestWithParam<Placement> {};

}  // namespace

TEST_P(OpenAlAudioBackendTest, PlacesMonoClipsAroundTheListener) {
    const Placement c = GetParam();
    OpenAlAudioBackend audio;
    std::string error;
    if (!audio.openLoopback(44100, error)) SKIP_OR_FAIL("no OpenAL loopback device: " + error);
    audio.setListener(Vec3(0), engine::quatFromEuler(c.listenerEuler));
    engine::AudioBackend::Voice v;
    v.spatialBlend = 1;
    v.position = c.source;
    const engine::VoiceId id = audio.play(tone(1), v);
    ASSERT_NE(id, 0u);
    // 4096 frames are about 93 ms, well within the one-second clip, so the tone sounds throughout.
    const auto [left, right] = mix(audio, 4096);
    ASSERT_GT(left + right, 0) << "the clip is heard";
    // The nearer side has to be half as loud again, so a slight imbalance between the channels is
    // not enough to pass.
    if (c.louderRight)
        EXPECT_GT(right, left * 1.5) << c.name;
    else
        EXPECT_GT(left, right * 1.5) << c.name;
}

// The tests are named by index because the placement names hold spaces and signs, which GoogleTest
// does not allow in a test name.
INSTANTIATE_TEST_SUITE_P(
    Placements, OpenAlAudioBackendTest,
    ::testing::Values(
        Placement{"+x is right of a listener facing +z", {0, 0, 0}, {3, 0, 0}, true},
        Placement{"-x is left of a listener facing +z", {0, 0, 0}, {-3, 0, 0}, false},
        Placement{"+z is left of a listener turned to +x", {0, 90, 0}, {0, 0, 3}, false},
        Placement{"-z is right of a listener turned to +x", {0, 90, 0}, {0, 0, -3}, true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(OpenAlAudioBackend, VoicesEndWithTheirClipAndStopOnRequest) {
    OpenAlAudioBackend audio;
    std::string error;
    if (!audio.openLoopback(44100, error)) SKIP_OR_FAIL("no OpenAL loopback device: " + error);
    const auto clip = tone(0.05f);
    const engine::VoiceId shortVoice = audio.play(clip, {});
    engine::AudioBackend::Voice looping;
    looping.loop = true;
    const engine::VoiceId loopVoice = audio.play(clip, looping);
    ASSERT_NE(shortVoice, 0u);
    ASSERT_NE(loopVoice, shortVoice);
    EXPECT_TRUE(audio.isPlaying(shortVoice));
    mix(audio, 44100 / 5);  // 0.2 s, four times the clip
    // The mix moved the device on by 0.2 s and this tells the backend of the same time; the
    // one-shot has to be over after both.
    audio.advance(0.2f);
    EXPECT_FALSE(audio.isPlaying(shortVoice)) << "a one-shot ends with its clip";
    EXPECT_TRUE(audio.isPlaying(loopVoice)) << "a looping voice goes on";
    audio.stop(loopVoice);
    EXPECT_FALSE(audio.isPlaying(loopVoice));
    // A new voice may reuse the slot; the old id must not come back to life.
    const engine::VoiceId next = audio.play(clip, {});
    EXPECT_NE(next, loopVoice);
    EXPECT_FALSE(audio.isPlaying(loopVoice));
}
