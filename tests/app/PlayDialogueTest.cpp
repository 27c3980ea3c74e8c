/*
 * Checks that a dialogue volume reacts to the player's camera and ignores his body. The rig places
 * a trigger box at the origin and two movers outside it, and the test walks them in one after the
 * other. Each walk moves a mover and then steps the world, so that the contact has been handled
 * before the played flag is read.
 */
#include "app/PlayDialogue.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsSystem.h"
#include "player/HintManager.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// A dialogue volume, the hint manager, the player's body and his camera collider.
struct DialogueRig {
    GameWorld world;
    PhysicsSystem& physics = world.system<PhysicsSystem>();
    SceneObject& hints = world.createObject("Hints");
    SceneObject& volume = world.createObject("Dialogue");
    PlayDialogue& dialogue = volume.addComponent<PlayDialogue>();
    SceneObject& body = world.createObject("Player");
    SceneObject& camera = world.createObject("PlayerCamera");

    DialogueRig() {
        hints.setTag("Hint");
        hints.addComponent<HintManager>();
        BoxCollider& box = volume.addComponent<BoxCollider>();
        // The box reaches from -1 to 1 in x and z. Both movers start at x = -5 and stand 0.4 off
        // the middle line in z, so a walk of 5 ends inside it at x = 0.
        box.setSize({2, 4, 2});
        box.setTrigger(true);
        dialogue.clip = AudioClip::silence(1);
        body.setTag("Player");
        camera.setTag("PlayerCam");
        // Side by side, so neither capsule is in the other's way.
        body.addComponent<CharacterMover>();
        body.transform().setPosition({-5, 0, -0.4f});
        camera.addComponent<CharacterMover>();
        camera.transform().setPosition({-5, 0, 0.4f});
        world.step();
    }
    void walk(SceneObject& who, float dx) {
        who.getComponent<CharacterMover>()->move({dx, 0, 0});
        world.step();
    }
};

TEST(PlayDialogue, ThePlayersCameraHearsTheLineOnce) {
    DialogueRig rig;
    rig.walk(rig.body, 5);
    EXPECT_FALSE(rig.dialogue.played()) << "the body does not count, only the camera";
    rig.walk(rig.camera, 5);
    EXPECT_TRUE(rig.dialogue.played());
    // From x = 0 this goes out to 5 and the next walk returns to 0, making a second entry with the
    // flag already set.
    rig.walk(rig.camera, 5);
    rig.walk(rig.camera, -5);
    EXPECT_TRUE(rig.dialogue.played());
    EXPECT_TRUE(rig.volume.activeSelf()) << "the volume stays; only the flag stops it";
}

}  // namespace
