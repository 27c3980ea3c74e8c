/*
 * Checks the switch from outdoor to indoor sound when the player enters the front door's volume.
 * The rig starts the looping night source, leaves the exit object off, and stands the player and
 * the neighbour on separate lanes outside the volume. A walk moves one of them and steps the
 * world, after which the tests look at the night source, the two objects and the clips the backend
 * started. Entering depends on who it is, whereas leaving restores the time scale for the
 * neighbour too.
 */
#include "app/SoundChange.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsSystem.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// The front door's volume with the night ambience playing, the exit volume switched off, and
// a player and the neighbour who can walk through it along x.
struct StingRig {
    GameWorld world;
    PhysicsSystem& physics = world.system<PhysicsSystem>();
    SilentAudioBackend& backend = world.system<AudioSystem>().silentBackend();
    SceneObject& door = world.createObject("FrontDoor");
    SoundChange& change = door.addComponent<SoundChange>();
    AudioSource& night = world.createObject("Night").addComponent<AudioSource>();
    SceneObject& exit = world.createObject("Exit");
    SceneObject& player = world.createObject("Player");
    SceneObject& neighbour = world.createObject("Neighbour");

    StingRig() {
        BoxCollider& volume = door.addComponent<BoxCollider>();
        volume.setSize({2, 4, 2});
        volume.setTrigger(true);
        door.transform().setPosition({0, 0, 5});
        night.setClip(AudioClip::silence(30));
        night.setLoop(true);
        night.play();
        change.nightSound = &night;
        change.internalSound = AudioClip::silence(2);
        change.exitCollider = &exit;
        exit.setActive(false);
        player.setTag("Player");
        player.addComponent<CharacterMover>();
        // The volume covers x from -1 to 1 and z from 4 to 6. The lanes at z = 4.6 and 5.4 both
        // cross it, far enough apart that the walkers do not block each other.
        player.transform().setPosition({-5, 0, 4.6f});
        neighbour.setTag("Enemy");
        neighbour.addComponent<CharacterMover>();
        neighbour.transform().setPosition({-5, 0, 5.4f});
        world.step();
    }
    void walk(SceneObject& who, float dx) {
        who.getComponent<CharacterMover>()->move({dx, 0, 0});
        world.step();
    }
    // Counts by clip because the night ambience is also among the sounds the backend has started.
    size_t stings() const {
        size_t n = 0;
        for (const auto& s : backend.started())
            n += s.clip == change.internalSound ? 1 : 0;
        return n;
    }
};

TEST(SoundChange, ThePlayerStepsFromTheNightIntoTheHouseOnce) {
    StingRig rig;
    rig.walk(rig.player, 5);
    EXPECT_FALSE(rig.night.isPlaying());
    EXPECT_TRUE(rig.exit.activeSelf());
    ASSERT_EQ(rig.stings(), 1u);
    // The sting sounds at the door's own position; the player who set it off is at z = 4.6.
    EXPECT_EQ(rig.backend.started().back().voice.position, Vec3(0, 0, 5));
    EXPECT_FALSE(rig.door.activeSelf());

    rig.walk(rig.player, 5);
    rig.walk(rig.player, -5);
    EXPECT_EQ(rig.stings(), 1u) << "a second entry finds the volume switched off";
}

TEST(SoundChange, OthersDoNotTriggerItButLeavingResumesTime) {
    StingRig rig;
    rig.walk(rig.neighbour, 5);
    EXPECT_TRUE(rig.night.isPlaying());
    EXPECT_FALSE(rig.exit.activeSelf());
    EXPECT_TRUE(rig.door.activeSelf());
    EXPECT_EQ(rig.stings(), 0u);

    rig.world.time().setTimeScale(0.5f);
    // The neighbour is still inside at x = 0 from the first walk, so the next one takes him out.
    // Up to three walks are allowed for the exit to be noticed, and the loop stops once the scale
    // is back to 1.
    for (int i = 0; i < 3 && rig.world.time().timeScale() != 1; ++i)
        rig.walk(rig.neighbour, 5);
    EXPECT_FLOAT_EQ(rig.world.time().timeScale(), 1);
}

}  // namespace
