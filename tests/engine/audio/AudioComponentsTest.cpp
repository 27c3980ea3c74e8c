/*
 * Checks audio components built from scene JSON. The first test builds and adopts a scene with a
 * listener and a source, then follows the source's voice id into the audio system's silent backend
 * to see which values arrived there. The second gives a source bad values and expects load errors
 * that say what is wrong.
 */
#include "engine/audio/AudioComponents.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "engine/runtime/FrameSystems.h"
#include "support/LoadError.h"

using namespace engine;

namespace {

TEST(AudioComponents, SourceFromASceneFilePlaysWhenEnabled) {
    auto clip = AudioClip::silence(1);
    World world{frameSystems()};
    registerAudioComponents(world.registry());
    // Stored under the path the scene names, and before the scene is built, so the source finds
    // this clip without a file on disk.
    world.assets().put("sounds/ambience.wav", clip);
    SceneLoader loader(world);
    auto built = loader.buildSceneFromText(R"({ "objects": [
        { "name": "Ears", "components": [ { "type": "AudioListener" } ] },
        { "name": "Night", "components": [ { "type": "AudioSource", "clip": "sounds/ambience.wav",
            "volume": 0.4, "pitch": 1.2, "loop": true, "spatialBlend": 1,
            "playOnEnable": true } ] } ] })",
                                           "test.json");
    ASSERT_TRUE(built.ok()) << built.error;
    loader.adopt(std::move(built));

    auto* source = world.find("Night")->getComponent<AudioSource>();
    EXPECT_EQ(source->clip(), clip);
    // The world has not been stepped since the scene was adopted, so playback must not wait for a
    // frame.
    EXPECT_TRUE(source->isPlaying());
    const auto* voice = world.system<AudioSystem>().silentBackend().voice(source->voiceId());
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(voice->volume, 0.4f);
    EXPECT_FLOAT_EQ(voice->pitch, 1.2f);
    EXPECT_TRUE(voice->loop);
    EXPECT_EQ(world.system<AudioSystem>().listener(),
              world.find("Ears")->getComponent<AudioListener>());
}

TEST(AudioComponents, BadValuesAreLoadErrors) {
    struct Case {
        // JSON members of one component, without the outer braces.
        const char* component;
        const char* message;
    };
    const Case cases[] = {
        {R"("type": "AudioSource", "volume": 1.5)", "volume must be within 0..1"},
        {R"("type": "AudioSource", "pitch": -1)", "pitch must not be negative"},
        {R"("type": "AudioSource", "spatialBlend": 2)", "spatialBlend must be within 0..1"},
        {R"("type": "AudioSource", "clip": "sounds/none.wav")", "none.wav"},
    };
    for (const Case& c : cases)
        expectLoadError(c.component, c.message, loadComponentWith(registerAudioComponents));
}

}  // namespace
