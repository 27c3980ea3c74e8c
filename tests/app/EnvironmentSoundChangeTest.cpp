/*
 * Checks that a trigger volume swaps the outdoor ambience for the indoor one when the player
 * enters and swaps them back when he leaves. A rig builds the house, both sounds and a walker with
 * a chosen tag, and each case walks him in and out again.
 */
#include "app/EnvironmentSoundChange.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsSystem.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// The house's inside as a trigger volume, the two ambience sources and someone who walks in.
struct AmbienceRig {
    GameWorld world;
    PhysicsSystem& physics = world.system<PhysicsSystem>();
    SceneObject& house = world.createObject("Inside");
    EnvironmentSoundChange& change = house.addComponent<EnvironmentSoundChange>();
    SceneObject& outdoor = world.createObject("Outdoor");
    SceneObject& indoor = world.createObject("Indoor");
    SceneObject& walker = world.createObject("Walker");
    CharacterMover& mover = walker.addComponent<CharacterMover>();

    explicit AmbienceRig(const std::string& tag) {
        BoxCollider& volume = house.addComponent<BoxCollider>();
        volume.setSize({4, 4, 4});
        volume.setTrigger(true);
        change.exteriorSound = &outdoor.addComponent<AudioSource>();
        change.interiorSound = &indoor.addComponent<AudioSource>();
        indoor.setActive(false);
        walker.setTag(tag);
        // Well outside the box, which reaches from -2 to 2. One walk of 10 takes him to its
        // centre, a second to 10, beyond the far side.
        walker.transform().setPosition({-10, 0, 0});
        world.step();
    }
    void walk(float dx) {
        mover.move({dx, 0, 0});
        // The overlap is noticed in the step, not in the move itself.
        world.step();
    }
};

TEST(EnvironmentSoundChange, OnlyThePlayersBodySwitchesTheAmbience) {
    struct Case {
        const char* tag;
        bool switches;
    };
    // PlayerCam begins with Player, so comparing only the start of the tag would fail here.
    const Case cases[] = {{"Player", true}, {"PlayerCam", false}, {"Enemy", false}};
    for (const Case& c : cases) {
        AmbienceRig rig(c.tag);
        rig.walk(10);
        EXPECT_EQ(rig.outdoor.activeSelf(), !c.switches) << c.tag << " in";
        EXPECT_EQ(rig.indoor.activeSelf(), c.switches) << c.tag << " in";
        rig.walk(10);
        EXPECT_TRUE(rig.outdoor.activeSelf()) << c.tag << " out";
        EXPECT_FALSE(rig.indoor.activeSelf()) << c.tag << " out";
    }
}

}  // namespace
