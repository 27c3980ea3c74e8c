/*
 * Checks when the neighbour notices the player and what follows from it. Most tests build a
 * `NeighbourLevel`, place the player, let game time run, then read `foundPlayer` and the counts of
 * raised events. `AlertComponent::hidePlayer` is static and so shared by all tests in the process,
 * which is why the tests that set it see it cleared again.
 */
#include "ai/AlertComponent.h"

#include <gtest/gtest.h>

#include "NeighbourLevel.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/SphereCollider.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// The neighbour stands still (no patrol); his sight runs from the head (1.6 up) toward the
// player's chest (1.2 up).
TEST(AlertComponent, SeesThroughClearSpaceNotThroughAWallNorOutOfRange) {
    struct Case {
        const char* name;
        Vec3 neighbour;
        Vec3 player;
        bool seen;
    };
    // The second and third rows have the same 4 units between the two, so only the wall or the
    // doorway at that x decides the result.
    const Case cases[] = {
        {"clear space, 3 units", {-8, 0, -2}, {-8, 0, -5}, true},
        {"wall between, 4 units", {-8, 0, -2}, {-8, 0, 2}, false},
        {"through the doorway", {7, 0, -2}, {7, 0, 2}, true},
        {"out of range, 7.5 units", {-8, 0, -2}, {-8, 0, -9.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level per row keeps one row's detection from leaking into the next.
        NeighbourLevel level;
        auto& sphere = level.neighbour->addComponent<SphereCollider>();
        sphere.isTrigger = true;
        level.neighbour->transform().setPosition(c.neighbour);
        level.placePlayer(c.player);
        level.seconds(0.5f);

        EXPECT_EQ(level.alert->foundPlayer, c.seen);
        // Half a second of looking must still raise the event just once.
        EXPECT_EQ(level.events->detections, c.seen ? 1 : 0);
        EXPECT_EQ(level.controller->isAlert, c.seen);
        EXPECT_EQ(level.controller->Target, c.seen ? level.player : nullptr);
        EXPECT_EQ(sphere.enabled(), !c.seen) << "the alert switches the sphere off";
    }
}

TEST(AlertComponent, RangeIsStrictAndTheNextCycleSeesOnceCloser) {
    NeighbourLevel level;
    level.movement->setEnabled(false);  // nothing else moves the player
    level.agent->setEnabled(false);
    level.neighbour->transform().setPosition({-8, 0, -2});
    level.placePlayer({-8, 0, -7});
    // The range is set to the measured head-to-chest distance, about 5.02 for 5 units of floor and
    // 0.4 of height, so the test sits on the boundary itself.
    level.alert->distance = glm::distance(level.head->transform().position(),
                                          level.player->findChild("Chest")->transform().position());
    level.seconds(1);
    EXPECT_FALSE(level.alert->foundPlayer) << "exactly at the range is not seen";

    // Only 0.1 closer, which is enough to fall inside the range.
    level.placePlayer({-8, 0, -6.9f});
    EXPECT_TRUE(level.runUntil([&] { return level.alert->foundPlayer; }, 0.25f))
        << "one interval later";
}

TEST(AlertComponent, NoScanChecksWhileThePlayerIsHidden) {
    NeighbourLevel level;
    // Set after the level is built, because an `AlertComponent` clears this flag when it starts.
    AlertComponent::hidePlayer = true;
    level.alert->StartLookingForTarget();
    level.alert->StartLookingForTarget();
    level.placePlayer({-8, 0, -5});
    level.seconds(2);
    EXPECT_FALSE(level.alert->foundPlayer);

    // Every scan ended while he was hidden; leaving the hiding place starts none.
    AlertComponent::hidePlayer = false;
    level.seconds(1);
    EXPECT_FALSE(level.alert->foundPlayer);
    level.alert->StartLookingForTarget();
    // No time passes between the call and this check, so the first look cannot be waiting for an
    // interval.
    EXPECT_TRUE(level.alert->foundPlayer) << "a new scan checks at once";
}

TEST(AlertComponent, SeveralScansRaiseOneAlertAndStopEndsThemAll) {
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "running");
        NeighbourLevel level;
        // Three overlapping scans could each report the same sighting; the counts below demand one
        // report for all of them.
        for (int i = 0; i < 3; ++i)
            level.alert->StartLookingForTarget();
        if (stop) level.alert->StopLookingForTarget();
        // Lets the scans run for a moment before the player is put into place.
        level.seconds(0.1f);
        level.placePlayer({-8, 0, -5});
        level.seconds(1);

        EXPECT_EQ(level.events->detections, stop ? 0 : 1);
        EXPECT_EQ(level.events->alerts, stop ? 0 : 1);
        EXPECT_EQ(level.alert->foundPlayer, !stop);
    }
}

TEST(AlertComponent, HidingFlagIsClearedWhenTheComponentStarts) {
    GameWorld world;
    // Raised before the component exists, as if left over from an earlier level; the single step
    // below starts the component.
    AlertComponent::hidePlayer = true;
    world.createObject("Neighbour").addComponent<AlertComponent>();
    world.step();
    EXPECT_FALSE(AlertComponent::hidePlayer);
}

}  // namespace

TEST(AlertComponent, StepsPlayOnlyWhileTheirSourceIsOn) {
    NeighbourLevel level;
    SceneObject& steps = level.neighbour->createChild("Steps");
    auto& source = steps.addComponent<AudioSource>();
    source.setClip(AudioClip::silence(0.2f));
    level.alert->footSteps = &source;
    // Gives the level a few frames before the first step sound; the clip itself is silent.
    level.seconds(0.05f);

    level.alert->playFootStepSound();
    EXPECT_TRUE(source.isPlaying());

    // Stopped first, so that a playing source further down could only come from the second call.
    source.stop();
    source.setEnabled(false);  // as the result panels switch the scene's sources off
    level.alert->playFootStepSound();
    EXPECT_FALSE(source.isPlaying());
    // Silence alone is not enough: the component has to leave the disabled source alone, not call
    // play and have it refused.
    EXPECT_FALSE(level.world.log().contains("play ignored")) << "a warning at every stride";
}
