/*
 * Checks the preference accessors against the key-value store behind them. Some tests write
 * through an accessor and read the raw key back, others plant a raw value and read it through the
 * accessor, so a matching mistake in both directions cannot hide. The last test turns to design
 * events, which reach the world's log or not depending on a static build flag.
 */
#include <gtest/gtest.h>

#include "core/Constant.h"
#include "core/PreferenceManager.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "support/GameWorld.h"

namespace {

class Preferences : public ::testing::Test {
protected:
    GameWorld world;
};

TEST_F(Preferences, EmptyStoreMeansLevelOneOnlyAndNothingSeen) {
    EXPECT_EQ(PreferenceManager::getCurrentLevel(world), 1);
    EXPECT_EQ(PreferenceManager::getLevelLockingIndex(world), 1);
    EXPECT_EQ(PreferenceManager::getDoortutorialWatchedStatus(world), 0);
    EXPECT_EQ(PreferenceManager::getRotateTutorialValue(world), 0);
    EXPECT_FALSE(PreferenceManager::getStoryBoardShown(world));
    EXPECT_FALSE(PreferenceManager::getHasRated(world));
}

TEST_F(Preferences, CurrentLevelKeepsUpTo14AndWrapsToOne) {
    const std::pair<int, int> cases[] = {{1, 1}, {13, 13}, {14, 14}, {15, 1}, {99, 1}};
    for (auto [given, stored] : cases) {
        PreferenceManager::setCurrentLevel(world, given);
        // The pairs straddle the limit: 14 is stored as it is and 15 already becomes 1. The
        // default of -1 tells a value that was not written from a stored 1.
        EXPECT_EQ(world.store().getInt("Level", -1), stored) << "given " << given;
    }
}

TEST_F(Preferences, FlagsReadAsTrueOnlyForExactlyOne) {
    // 2 would pass a plain test for non-zero, so it shows that the getters compare with 1.
    world.store().setInt("Story_Shown", 2);
    world.store().setInt("HAS_RATED", 2);
    EXPECT_FALSE(PreferenceManager::getStoryBoardShown(world));
    EXPECT_FALSE(PreferenceManager::getHasRated(world));
    PreferenceManager::setStoryBoardShown(world);
    PreferenceManager::setHasRated(world);
    EXPECT_TRUE(PreferenceManager::getStoryBoardShown(world));
    EXPECT_TRUE(PreferenceManager::getHasRated(world));
}

TEST_F(Preferences, HideTutorialIsWrittenButAlwaysReadsFalse) {
    PreferenceManager::setHideTutorialPlayed(world);
    // Read from the raw key, since the getter would return false with or without the write.
    EXPECT_EQ(world.store().getInt("HIDE_TUTORIAL_PLAYER", 0), 1);
    EXPECT_FALSE(PreferenceManager::getHideTutorialPlayed(world));
}

TEST_F(Preferences, ValuesUseTheirOwnKeys) {
    PreferenceManager::setLevelLockingIndex(world, 6);
    PreferenceManager::setDoortutorialWatchedStatus(world, 2);
    PreferenceManager::setRotateTutorialValue(world, 3);
    EXPECT_EQ(world.store().getInt("LevelLocked", 0), 6);
    EXPECT_EQ(world.store().getInt("DOOR_TUTORIAL_WATCHED", 0), 2);
    EXPECT_EQ(world.store().getInt("RotateTutorial", 0), 3);
    EXPECT_EQ(PreferenceManager::getLevelLockingIndex(world), 6);
}

TEST_F(Preferences, DesignEventsGoToTheLogUnlessStoreBuild) {
    EXPECT_TRUE(Constant::survivalMode) << "survival mode is on at application start";
    Constant::LogDesignEvent(world, "Level:1:Start");
    EXPECT_TRUE(world.log().contains("event Is:: Level:1:Start"));
    Constant::isAmazonBuild = true;
    Constant::LogDesignEvent(world, "Level:2:Start");
    EXPECT_FALSE(world.log().contains("Level:2:Start"));
}

}  // namespace
