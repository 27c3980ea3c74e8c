// The shipped scenes' ways in and out of a level: the panels' buttons as a player presses them,
// the scene each one loads and the level the next gameplay scene builds.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/PauseScreen.h"
#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "core/PreferenceManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "player/HUD.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// Drives the shipped scenes through whole trips between levels and the menu, using the same
// buttons a player has. A test loads the gameplay scene, brings up a panel through the HUD or
// input, presses a button by object name and then steps frames until the scene load counter rises.
// What carries over between scenes is the stored progress and the static values in Constant and
// LevelSpawner, so the tests check those after the load.
const std::filesystem::path kContent = std::filesystem::path(TIPTOE_SOURCE_DIR) / "content";

class ResultsFlow : public ::testing::Test {
protected:
    // survivalMode is static and outlives a test's world, so it is set back here before a scene
    // can read it.
    ResultsFlow() {
        world.assets().setRoot(kContent);
        Constant::survivalMode = false;
    }
    // The first step performs the switch, which is checked at once; the second gives the new scene
    // a frame before a test touches it.
    void load(const std::string& scene) {
        world.system<SceneManager>().loadScene(scene);
        world.step();
        ASSERT_EQ(scenes().currentSceneName(), scene);
        world.step();
    }
    SceneManager& scenes() { return world.system<SceneManager>(); }
    // The HUD is looked up on each call because a scene load replaces it, so a reference kept
    // across a load must not be used.
    HUD& hud() {
        HUD* h = world.findObjectOfType<HUD>();
        EXPECT_TRUE(h);
        return *h;
    }
    /// Presses the active button named `name` as a click on it would.
    void press(const std::string& name) {
        SceneObject* o = world.find(name);
        ASSERT_TRUE(o && o->getComponent<Button>()) << "no active button " << name;
        o->getComponent<Button>()->click();
    }
    /// Frames until `scene` is loaded again (its load count rises), at most `limit` seconds of
    /// frames; the seconds of game time that took.
    double untilLoaded(const std::string& scene, double limit) {
        // Loads are counted because a retry goes from GamePlay to GamePlay, where the scene name
        // alone would not change.
        const int before = scenes().sceneLoads();
        const double from = world.time().time();
        // The limit is turned into frames at 60 a second, so 3 seconds allows 180 steps before the
        // checks below fail.
        for (int f = 0; scenes().sceneLoads() == before && f < limit * 60; ++f)
            world.step();
        EXPECT_EQ(scenes().currentSceneName(), scene);
        EXPECT_EQ(scenes().sceneLoads(), before + 1);

        // The time is read before the extra step, so that settling frame does not count towards
        // the result.
        const double took = world.time().time() - from;
        world.step();
        return took;
    }
    GameWorld world;
};

// Winning level 1 stores level 2 as the next one, yet Retry must build level 1 again. The replay
// request has to be spent by that load, which the second, plain load proves by building level 2.
TEST_F(ResultsFlow, RetryAfterAWinReplaysTheWonLevelOnceThenTheStoredOneLoads) {
    load("GamePlay");
    ASSERT_EQ(LevelSpawner::currentLevel, 1);
    hud().ShowLevelWin();
    EXPECT_EQ(PreferenceManager::getLevelLockingIndex(world), 2);
    EXPECT_EQ(PreferenceManager::getCurrentLevel(world), 2);
    SceneObject* panel = world.find("LevelWinScreen");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->getComponent<AudioSource>()->isPlaying()) << "the level-complete music";

    press("Retry");
    // The tolerance of 0.05 seconds is three frames either side of the two-second wait.
    EXPECT_NEAR(untilLoaded("GamePlay", 3), 2, 0.05);
    EXPECT_EQ(LevelSpawner::currentLevel, 1) << "the level just won, again";
    EXPECT_EQ(Constant::ReplayLevel, 0) << "the replay request is used up";
    EXPECT_FALSE(hud().isLevelWon);

    load("GamePlay");
    EXPECT_EQ(LevelSpawner::currentLevel, 2) << "without Retry the stored next level loads";
}

TEST_F(ResultsFlow, NextTypesTheNextLevelsDescriptionAndBuildsIt) {
    load("GamePlay");
    hud().ShowLevelWin();
    press("Next");
    // At 60 frames a second this is 1.5 seconds, at which point the description must still be
    // typing, since its sound is expected to be playing.
    world.runFrames(90);
    SceneObject* waiting = world.find("WaitingBG");
    ASSERT_TRUE(waiting);
    EXPECT_TRUE(waiting->getComponent<AudioSource>()->isPlaying()) << "the typing sound";
    untilLoaded("GamePlay", 20);
    EXPECT_EQ(LevelSpawner::currentLevel, 2);
}

TEST_F(ResultsFlow, CaughtThenRetryPlaysTheSameLevelAgain) {
    // Level 2 is stored before the load so that a retry falling back to level 1 would be noticed.
    PreferenceManager::setCurrentLevel(world, 2);
    load("GamePlay");
    ASSERT_EQ(LevelSpawner::currentLevel, 2);
    hud().LevelFailed(0.5f);
    world.runFrames(40);
    ASSERT_TRUE(world.find("LevelFailScreen"));
    press("Retry");
    untilLoaded("GamePlay", 3);
    EXPECT_EQ(LevelSpawner::currentLevel, 2);
    EXPECT_EQ(PreferenceManager::getCurrentLevel(world), 2);
}

TEST_F(ResultsFlow, ThePauseButtonAndEscapePauseAndResumeAndHomeReachesTheMenuWhilePaused) {
    load("GamePlay");
    Input& input = Input::of(world);
    // A key press takes two frames, one with the key down and one after its release, so the next
    // press is seen as a new one.
    input.keyDown(Key::Escape);
    world.step();
    input.keyUp(Key::Escape);
    world.step();
    EXPECT_FALSE(world.find("PauseScreen")) << "no pause under the level's description";
    // The description has to be skipped first, because the check above expects pausing to do
    // nothing while it is open.
    press("SkipButton");
    world.runFrames(2);
    press("PauseButton");
    world.step();
    ASSERT_TRUE(world.find("PauseScreen"));
    EXPECT_EQ(world.time().timeScale(), 0);
    EXPECT_FALSE(world.find("HUDITems")) << "the HUD's items go while paused";

    input.keyDown(Key::Escape);
    world.step();
    input.keyUp(Key::Escape);
    world.step();
    EXPECT_FALSE(world.find("PauseScreen")) << "Escape resumes";
    EXPECT_EQ(world.time().timeScale(), 1);
    EXPECT_TRUE(world.find("HUDITems"));

    input.keyDown(Key::Back);
    world.step();
    input.keyUp(Key::Back);
    world.step();
    ASSERT_TRUE(world.find("PauseScreen")) << "the back key pauses too";
    press("Home");
    // Home takes the same two seconds as Retry although the game was paused when it was pressed,
    // so the stopped time scale must not hold the load back.
    EXPECT_NEAR(untilLoaded("Menu", 3), 2, 0.05);
    // The menu's Go starts the stored progress's level from the scene it has been building.
    press("Play");
    world.step();
    press("Go");
    // The count is read after the click but before any step, so the load is expected during one of
    // the frames below.
    const int before = scenes().sceneLoads();
    // Sleeping 1 ms a frame gives work that runs in real time a chance to finish. The 5000 frames
    // therefore allow at least five seconds of wall time.
    for (int f = 0; scenes().sceneLoads() == before && f < 5000; ++f) {
        world.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(scenes().currentSceneName(), "GamePlay");
    EXPECT_TRUE(world.findObjectOfType<LevelSpawner>());
}

TEST_F(ResultsFlow, HomeFromEachPanelLoadsTheMenu) {
    // All three rounds share one world, so progress stored by the win in the first round is still
    // there in the later ones.
    for (const char* panel : {"LevelWinScreen", "LevelFailScreen", "PauseScreen"}) {
        SCOPED_TRACE(panel);
        load("GamePlay");
        const std::string p = panel;
        if (p == "LevelWinScreen") hud().ShowLevelWin();
        // The fail panel needs some frames to open, while the win and pause panels are expected
        // right after their calls.
        if (p == "LevelFailScreen") {
            hud().LevelFailed(0.5f);
            world.runFrames(40);
        }
        if (p == "PauseScreen") hud().OnPausePressed();
        ASSERT_TRUE(world.find(panel));
        press("Home");
        untilLoaded("Menu", 3);
    }
}

}  // namespace
