/*
 * Checks that adding the mute component switches off the scene's audio sources except the one
 * beside the sound manager, and that disabling it or deactivating its object switches them on
 * again.
 */
#include "app/DisableSounds.h"

#include <gtest/gtest.h>

#include "app/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "player/HUD.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

TEST(DisableSounds, MutesTheSceneButTheSoundManagerWhileEnabled) {
    GameWorld world;
    SceneObject& hud = world.createObject("HUD");
    hud.setTag("HUD");
    hud.addComponent<HUD>();
    SceneObject& manager = world.createObject("SoundManager");
    manager.addComponent<SoundManager>();
    AudioSource& effects = manager.addComponent<AudioSource>();
    AudioSource& ambience = world.createObject("Ambience").addComponent<AudioSource>();
    AudioSource& steps = world.createObject("Player").addComponent<AudioSource>();
    world.step();  // the HUD finds the sound manager when it starts

    SceneObject& panel = world.createObject("Panel");
    // Muting happens as soon as the component is added, with no frame in between, so all the
    // sources must exist before this line.
    DisableSounds& mute = panel.addComponent<DisableSounds>();
    EXPECT_FALSE(ambience.enabled());
    EXPECT_FALSE(steps.enabled());
    EXPECT_TRUE(effects.enabled());

    mute.setEnabled(false);
    EXPECT_TRUE(ambience.enabled());
    EXPECT_TRUE(steps.enabled());

    mute.setEnabled(true);
    EXPECT_FALSE(ambience.enabled());
    panel.setActive(false);
    EXPECT_TRUE(ambience.enabled()) << "deactivating the panel unmutes as well";
}

}  // namespace
