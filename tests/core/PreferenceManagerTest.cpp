#include <gtest/gtest.h>

#include "core/Constant.h"
#include "core/PreferenceManager.h"
#include "engine/core/World.h"
#include "engine/scene/Storage.h"

using engine::KeyValueStore;
using engine::Storage;

namespace {

class Preferences : public ::testing::Test {
protected:
    void SetUp() override {
        Storage::use(KeyValueStore::openInMemory());
        Constant::ResetForNewRun();
    }
};

TEST_F(Preferences, EmptyStoreMeansLevelOneOnlyAndNothingSeen) {
    EXPECT_EQ(PreferenceManager::getCurrentLevel(), 1);
    EXPECT_EQ(PreferenceManager::getLevelLockingIndex(), 1);
    EXPECT_EQ(PreferenceManager::getDoortutorialWatchedStatus(), 0);
    EXPECT_EQ(PreferenceManager::getRotateTutorialValue(), 0);
    EXPECT_FALSE(PreferenceManager::getStoryBoardShown());
    EXPECT_FALSE(PreferenceManager::getHasRated());
}

TEST_F(Preferences, CurrentLevelKeepsUpTo14AndWrapsToOne) {
    const std::pair<int, int> cases[] = {{1, 1}, {13, 13}, {14, 14}, {15, 1}, {99, 1}};
    for (auto [given, stored] : cases) {
        PreferenceManager::setCurrentLevel(given);
        EXPECT_EQ(Storage::current().getInt("Level", -1), stored) << "given " << given;
    }
}

TEST_F(Preferences, FlagsReadAsTrueOnlyForExactlyOne) {
    Storage::current().setInt("Story_Shown", 2);
    Storage::current().setInt("HAS_RATED", 2);
    EXPECT_FALSE(PreferenceManager::getStoryBoardShown());
    EXPECT_FALSE(PreferenceManager::getHasRated());
    PreferenceManager::setStoryBoardShown();
    PreferenceManager::setHasRated();
    EXPECT_TRUE(PreferenceManager::getStoryBoardShown());
    EXPECT_TRUE(PreferenceManager::getHasRated());
}

TEST_F(Preferences, HideTutorialIsWrittenButAlwaysReadsFalse) {
    PreferenceManager::setHideTutorialPlayed();
    EXPECT_EQ(Storage::current().getInt("HIDE_TUTORIAL_PLAYER", 0), 1);
    EXPECT_FALSE(PreferenceManager::getHideTutorialPlayed());
}

TEST_F(Preferences, ValuesUseTheirOwnKeys) {
    PreferenceManager::setLevelLockingIndex(6);
    PreferenceManager::setDoortutorialWatchedStatus(2);
    PreferenceManager::setRotateTutorialValue(3);
    EXPECT_EQ(Storage::current().getInt("LevelLocked", 0), 6);
    EXPECT_EQ(Storage::current().getInt("DOOR_TUTORIAL_WATCHED", 0), 2);
    EXPECT_EQ(Storage::current().getInt("RotateTutorial", 0), 3);
    EXPECT_EQ(PreferenceManager::getLevelLockingIndex(), 6);
}

TEST_F(Preferences, DesignEventsGoToTheLogUnlessStoreBuild) {
    engine::World world;
    EXPECT_TRUE(Constant::survivalMode) << "survival mode is on at application start";
    Constant::LogDesignEvent("Level:1:Start");
    EXPECT_TRUE(world.log().contains("event Is:: Level:1:Start"));
    Constant::isAmazonBuild = true;
    Constant::LogDesignEvent("Level:2:Start");
    EXPECT_FALSE(world.log().contains("Level:2:Start"));
}

}  // namespace
