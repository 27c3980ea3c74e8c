/*
 * Checks how the sound manager turns effect values into playback. One source carries the effects,
 * one clip at a time, and a second source carries the footsteps with a clip of its own. The rig
 * wires both sources and gives the manager distinct clips; the tests then call it directly or by
 * name and compare the sources with what the silent backend started. Pitch belongs to the effects
 * source, so a random pitch outlasts the call that set it.
 */
#include "app/SoundManager.h"

#include <gtest/gtest.h>

#include "app/AppComponents.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "support/GameWorld.h"

using namespace engine;
using Efx = SoundManager::SoundEfect;

namespace {

// The manager with its effects source and footstep loop, and a clip of its own length for
// every effect so each can be told apart.
struct SoundRig {
    GameWorld world;
    SilentAudioBackend& backend = world.system<AudioSystem>().silentBackend();
    SceneObject& root = world.createObject("SoundManager");
    SoundManager& manager = root.addComponent<SoundManager>();
    AudioSource& efx = root.createChild("Efx").addComponent<AudioSource>();
    AudioSource& footsteps = root.createChild("Footsteps").addComponent<AudioSource>();

    SoundRig() {
        manager.efxSource = &efx;
        manager.FootStepSound = &footsteps;
        float seconds = 0.5f;
        // Walks the clip fields through member pointers, giving lengths from 0.5 s for the first
        // up to about 1.3 s for the ninth.
        for (SoundManager::Clip SoundManager::*clip :
             {&SoundManager::buttonClick, &SoundManager::FOOTSTEP, &SoundManager::SCREAM,
              &SoundManager::DOOR_OPEN, &SoundManager::OPEN_DOOR, &SoundManager::CLOSE_DOOR,
              &SoundManager::HIDE, &SoundManager::UNHIDE, &SoundManager::GRAVESOUND}) {
            manager.*clip = AudioClip::silence(seconds);
            seconds += 0.1f;
        }
        // The footstep source gets a clip that is not the manager's FOOTSTEP, so a test can tell
        // which of the two is in use.
        footsteps.setClip(AudioClip::silence(3));
        footsteps.setLoop(true);
    }
};

TEST(SoundManager, PlaySoundPutsEachEffectsClipOnTheEffectsSource) {
    struct Case {
        Efx sound;
        int value;
        SoundManager::Clip SoundManager::*clip;
    };
    // The numbers are pinned because effects can also be asked for by plain integer, as in the
    // call by name with 4 below. FOOTSTEP is left out since it goes to the other source and has
    // its own test.
    const Case cases[] = {
        {Efx::CLICK, 0, &SoundManager::buttonClick},
        {Efx::DOOR_OPEN, 2, &SoundManager::DOOR_OPEN},
        {Efx::SCREAM, 3, &SoundManager::SCREAM},
        {Efx::OPEN_DOOR, 4, &SoundManager::OPEN_DOOR},
        {Efx::CLOSE_DOOR, 5, &SoundManager::CLOSE_DOOR},
        {Efx::HIDE, 6, &SoundManager::HIDE},
        {Efx::UNHIDE, 7, &SoundManager::UNHIDE},
        {Efx::GRAVE_SOUND, 8, &SoundManager::GRAVESOUND},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case keeps the started count at exactly one and the footstep source
        // untouched.
        SoundRig rig;
        EXPECT_EQ(static_cast<int>(c.sound), c.value);
        rig.manager.PlaySound(c.sound);
        EXPECT_EQ(rig.efx.clip(), rig.manager.*c.clip) << enumName(c.sound);
        EXPECT_TRUE(rig.efx.isPlaying()) << enumName(c.sound);
        EXPECT_FALSE(rig.footsteps.isPlaying()) << enumName(c.sound);
        EXPECT_EQ(rig.backend.startedCount(), 1u) << enumName(c.sound);
    }
}

TEST(SoundManager, FootstepPlaysTheFootstepSourceAndLeavesTheEffectsSourceAlone) {
    SoundRig rig;
    rig.manager.PlaySound(Efx::CLICK);
    // The voice id is kept to show that the click goes on as the same voice; the clip alone would
    // look the same after a restart.
    const VoiceId click = rig.efx.voiceId();
    rig.manager.PlaySound(Efx::FOOTSTEP);
    EXPECT_TRUE(rig.footsteps.isPlaying());
    EXPECT_EQ(rig.efx.clip(), rig.manager.buttonClick);
    EXPECT_EQ(rig.efx.voiceId(), click);
    EXPECT_TRUE(rig.efx.isPlaying());
    EXPECT_NE(rig.footsteps.clip(), rig.manager.FOOTSTEP) << "the FOOTSTEP clip plays nowhere";

    rig.footsteps.stop();
    rig.manager.PlayFootstep();
    EXPECT_TRUE(rig.footsteps.isPlaying());
}

TEST(SoundManager, ValuesOutsideTheEnumerationPlayNothing) {
    // The highest effect is 8, so 9 is the first value past the end. The effects source never had
    // a clip in this rig, and it must still have none.
    for (int value : {9, -1, 100}) {
        SoundRig rig;
        rig.manager.PlaySound(static_cast<Efx>(value));
        EXPECT_EQ(rig.backend.startedCount(), 0u) << value;
        EXPECT_EQ(rig.efx.clip(), nullptr) << value;
    }
}

TEST(SoundManager, ASecondEffectInTheSameFrameReplacesTheFirst) {
    SoundRig rig;
    rig.manager.PlaySound(Efx::HIDE);
    const VoiceId first = rig.efx.voiceId();
    rig.manager.PlaySound(Efx::UNHIDE);
    EXPECT_EQ(rig.efx.clip(), rig.manager.UNHIDE);
    EXPECT_TRUE(rig.efx.isPlaying());
    // There is one effects source, so the second sound cuts the first off instead of mixing with
    // it.
    EXPECT_FALSE(rig.backend.isPlaying(first));
    EXPECT_EQ(rig.backend.playingVoices(), 1u);
}

TEST(SoundManager, RandomizeSfxPicksAClipAtAPitchInRangeThatStays) {
    SoundRig rig;
    // With a single clip in the list the choice is settled, which leaves the pitch as the only
    // thing that varies.
    const std::vector<SoundManager::Clip> one = {rig.manager.SCREAM};
    for (int i = 0; i < 50; ++i) {
        rig.manager.RandomizeSfx(one);
        EXPECT_EQ(rig.efx.clip(), rig.manager.SCREAM);
        EXPECT_TRUE(rig.efx.isPlaying());
        EXPECT_GE(rig.efx.pitch(), 0.95f);
        EXPECT_LE(rig.efx.pitch(), 1.05f);
    }
    const float pitch = rig.efx.pitch();
    rig.manager.PlaySound(Efx::CLICK);
    EXPECT_EQ(rig.efx.pitch(), pitch) << "the random pitch stays for later effects";

    const std::vector<SoundManager::Clip> three = {rig.manager.HIDE, rig.manager.UNHIDE,
                                                   rig.manager.SCREAM};
    // This range does not overlap the earlier 0.95 to 1.05, so a pitch left over from the first
    // loop would fail the checks. It also shows that the limits are read at each call.
    rig.manager.lowPitchRange = 0.5f;
    rig.manager.highPitchRange = 0.6f;
    bool seen[3] = {false, false, false};
    // If the picks are even, the chance that a given clip is missed in 60 draws is (2/3)^60, about
    // 3 in 100 billion.
    for (int i = 0; i < 60; ++i) {
        rig.manager.RandomizeSfx(three);
        for (int k = 0; k < 3; ++k)
            seen[k] = seen[k] || rig.efx.clip() == three[static_cast<size_t>(k)];
        EXPECT_GE(rig.efx.pitch(), 0.5f);
        EXPECT_LE(rig.efx.pitch(), 0.6f);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "every clip of the list gets its turn";

    // Earlier calls have already started many sounds, so the empty list is judged by the count not
    // changing.
    const uint64_t started = rig.backend.startedCount();
    rig.manager.RandomizeSfx({});
    EXPECT_EQ(rig.backend.startedCount(), started) << "an empty list plays nothing";
}

TEST(SoundManager, ReachableByNameAndKeptAcrossSceneLoads) {
    SoundRig rig;
    EXPECT_TRUE(rig.root.survivesLoad());
    // The argument travels as a plain integer, and 4 is OPEN_DOOR.
    ASSERT_TRUE(rig.manager.call("PlaySound", 4));
    EXPECT_EQ(rig.efx.clip(), rig.manager.OPEN_DOOR);
    ASSERT_TRUE(rig.manager.call("PlayFootstep"));
    EXPECT_TRUE(rig.footsteps.isPlaying());

    rig.world.unloadScene();
    rig.world.step();
    // Comparing addresses shows that the same manager lived through the unload, not a new one made
    // in its place.
    EXPECT_EQ(rig.world.findObjectOfType<SoundManager>(), &rig.manager);
}

TEST(SoundManager, EffectNamesReadFromContent) {
    Efx e = Efx::CLICK;
    EXPECT_TRUE(enumFromName("GRAVE_SOUND", e));
    EXPECT_EQ(e, Efx::GRAVE_SOUND);
    // The clip field is spelled GRAVESOUND but the effect is GRAVE_SOUND; content has to use the
    // effect's spelling.
    EXPECT_FALSE(enumFromName("GRAVESOUND", e));
}

}  // namespace
