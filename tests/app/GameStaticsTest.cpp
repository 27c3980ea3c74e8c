/*
 * Checks that one call puts the game's static state back to its starting values, event
 * subscriptions and the reminder singleton included. A table pairs a way to change each static
 * with a test of its starting value; the statics are reset, all changed, reset again and checked
 * once more. At the end the events are raised to show that no subscriber is left.
 */
#include "app/GameStatics.h"

#include <gtest/gtest.h>

#include <functional>

#include "ai/AlertComponent.h"
#include "ai/NeighbourController.h"
#include "ai/WayPointMovement.h"
#include "app/LocalNotification.h"
#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "engine/core/World.h"
#include "engine/runtime/FrameSystems.h"
#include "player/CheckPlayerMovement.h"

namespace {

// Stands in for a component that subscribed to the neighbour's events and was left behind.
struct Listener {
    void heard() { ++calls; }
    int calls = 0;
};

// A world of its own for the reminders' instance; it outlives the test's checks.
engine::World& reminderWorld() {
    // Built on the first call and kept until the program ends, so that the instance made in it
    // does not outlast its world.
    static engine::World world{engine::frameSystems()};
    return world;
}

struct Static {
    const char* name;
    // Changes the static to something other than its starting value. Only the event rows use the
    // listener.
    std::function<void(Listener&)> dirty;
    std::function<bool()> atStart;
};

TEST(GameStatics, ResetPutsEveryStaticBackToItsValueAtStart) {
    // The starting value is not zero or false everywhere: survivalMode and FinishLevel start as
    // true, so their rows write false, and levelValue and currentLevel start at 1.
    const Static statics[] = {
        {"Constant::CurrLevel", [](Listener&) { Constant::CurrLevel = 7; },
         [] { return Constant::CurrLevel == 0; }},
        {"Constant::ReplayLevel", [](Listener&) { Constant::ReplayLevel = 3; },
         [] { return Constant::ReplayLevel == 0; }},
        {"Constant::HintCount", [](Listener&) { Constant::HintCount = 2; },
         [] { return Constant::HintCount == 0; }},
        {"Constant::levelValue", [](Listener&) { Constant::levelValue = 9; },
         [] { return Constant::levelValue == 1; }},
        {"Constant::survivalMode", [](Listener&) { Constant::survivalMode = false; },
         [] { return Constant::survivalMode; }},
        {"Constant::currStep", [](Listener&) { Constant::currStep = SurvivalSteps::BURRIED_KEY; },
         [] { return Constant::currStep == SurvivalSteps::GET_SPADE; }},
        {"Constant::LevelWinFailDone", [](Listener&) { Constant::LevelWinFailDone = true; },
         [] { return !Constant::LevelWinFailDone; }},
        {"Constant::FinishLevel", [](Listener&) { Constant::FinishLevel = false; },
         [] { return Constant::FinishLevel; }},
        {"Constant::isAmazonBuild", [](Listener&) { Constant::isAmazonBuild = true; },
         [] { return !Constant::isAmazonBuild; }},
        {"AlertComponent::hidePlayer", [](Listener&) { AlertComponent::hidePlayer = true; },
         [] { return !AlertComponent::hidePlayer; }},
        {"AlertComponent::OnDetection",
         [](Listener& l) { AlertComponent::OnDetection.subscribe(&l, &Listener::heard); },
         [] { return AlertComponent::OnDetection.empty(); }},
        {"NeighbourController::OnAlert",
         [](Listener& l) { NeighbourController::OnAlert.subscribe(&l, &Listener::heard); },
         [] { return NeighbourController::OnAlert.empty(); }},
        {"NeighbourController::OnEscape",
         [](Listener& l) { NeighbourController::OnEscape.subscribe(&l, &Listener::heard); },
         [] { return NeighbourController::OnEscape.empty(); }},
        {"WayPointMovement::getReady", [](Listener&) { WayPointMovement::getReady = true; },
         [] { return !WayPointMovement::getReady; }},
        {"LevelSpawner::currentLevel", [](Listener&) { LevelSpawner::currentLevel = 12; },
         [] { return LevelSpawner::currentLevel == 1; }},
        {"CheckPlayerMovement::count", [](Listener&) { CheckPlayerMovement::count = 4; },
         [] { return CheckPlayerMovement::count == 0; }},
        {"LocalNotification's instance",
         [](Listener&) { LocalNotification::Instance(reminderWorld()); },
         [] { return LocalNotification::instanceOrNull() == nullptr; }},
    };
    Listener listener;
    // Tests that ran earlier in this process may have left their values behind, so the starting
    // point is made here.
    resetGameStatics();
    for (const Static& s : statics) {
        // Checked right before the row's own change, so a change that spills over into a later row
        // shows up as well.
        EXPECT_TRUE(s.atStart()) << s.name << " starts at its value";
        s.dirty(listener);
        // Without this, a row that writes the starting value would pass and prove nothing.
        EXPECT_FALSE(s.atStart()) << s.name << " was changed";
    }
    resetGameStatics();
    for (const Static& s : statics)
        EXPECT_TRUE(s.atStart()) << s.name << " is back";
    // Nothing left subscribed: an event raised now reaches no one.
    AlertComponent::OnDetection();
    NeighbourController::OnAlert();
    NeighbourController::OnEscape();
    // One listener serves all three events, so a single leftover subscription makes this count
    // rise.
    EXPECT_EQ(listener.calls, 0);
}

}  // namespace
