#pragma once
#include <string>

/// The only owner of the persisted progress keys. Every call goes straight to the key-value
/// store, so a value set in one scene is seen by the next.
class PreferenceManager {
public:
    static inline const std::string LEVEL_KEY = "Level";
    static inline const std::string LOCK_LEVEL = "LevelLocked";
    static inline const std::string STORY_SHOWN = "Story_Shown";
    static inline const std::string DOOR_TUTORIAL_WATCHED = "DOOR_TUTORIAL_WATCHED";
    static inline const std::string HIDE_TUTORIAL_PLAYED = "HIDE_TUTORIAL_PLAYER";
    static inline const std::string ROTATE_TUTORIAL = "RotateTutorial";
    static inline const std::string HAS_RATED = "HAS_RATED";

    static int getCurrentLevel();
    /// Stores levels up to 14 as given; 15 and above store 1.
    static void setCurrentLevel(int currLevel);
    static int getLevelLockingIndex();
    static void setLevelLockingIndex(int value);
    static bool getStoryBoardShown();
    static void setStoryBoardShown();
    static int getDoortutorialWatchedStatus();
    static void setDoortutorialWatchedStatus(int status);
    /// Always false: the hide tutorial is offered every time.
    static bool getHideTutorialPlayed();
    static void setHideTutorialPlayed();
    static int getRotateTutorialValue();
    static void setRotateTutorialValue(int value);
    static bool getHasRated();
    static void setHasRated();
};
