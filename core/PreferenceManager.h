#pragma once
#include <optional>
#include <string>

namespace engine {
class World;
}

/// The only owner of the persisted progress keys. Every call goes straight to the world's
/// key-value store, so a value set in one scene is seen by the next.
class PreferenceManager {
public:
    static inline const std::string LEVEL_KEY = "Level";
    static inline const std::string LOCK_LEVEL = "LevelLocked";
    static inline const std::string STORY_SHOWN = "Story_Shown";
    static inline const std::string DOOR_TUTORIAL_WATCHED = "DOOR_TUTORIAL_WATCHED";
    static inline const std::string HIDE_TUTORIAL_PLAYED = "HIDE_TUTORIAL_PLAYER";
    static inline const std::string ROTATE_TUTORIAL = "RotateTutorial";
    static inline const std::string HAS_RATED = "HAS_RATED";

    static int getCurrentLevel(engine::World& world);
    /// Stores levels up to 14 as given; 15 and above store 1.
    static void setCurrentLevel(engine::World& world, int currLevel);
    static int getLevelLockingIndex(engine::World& world);
    static void setLevelLockingIndex(engine::World& world, int value);
    /// A won level's progress in one store transaction: the new locking index (when it rose)
    /// and the current level (clamped as setCurrentLevel does) land both or neither, whatever
    /// stops the game between them. True once committed.
    static bool saveProgress(engine::World& world, std::optional<int> lockingIndex, int currLevel);
    static bool getStoryBoardShown(engine::World& world);
    static void setStoryBoardShown(engine::World& world);
    static int getDoortutorialWatchedStatus(engine::World& world);
    static void setDoortutorialWatchedStatus(engine::World& world, int status);
    /// Always false: the hide tutorial is offered every time.
    static bool getHideTutorialPlayed(engine::World& world);
    static void setHideTutorialPlayed(engine::World& world);
    static int getRotateTutorialValue(engine::World& world);
    static void setRotateTutorialValue(engine::World& world, int value);
    static bool getHasRated(engine::World& world);
    static void setHasRated(engine::World& world);
};
