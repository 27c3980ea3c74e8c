#include "core/PreferenceManager.h"

#include "engine/scene/Storage.h"

namespace {
engine::KeyValueStore& store() {
    return engine::Storage::current();
}
}  // namespace

int PreferenceManager::getCurrentLevel() {
    return store().getInt(LEVEL_KEY, 1);
}

void PreferenceManager::setCurrentLevel(int currLevel) {
    store().setInt(LEVEL_KEY, currLevel <= 14 ? currLevel : 1);
}

int PreferenceManager::getLevelLockingIndex() {
    return store().getInt(LOCK_LEVEL, 1);
}

void PreferenceManager::setLevelLockingIndex(int value) {
    store().setInt(LOCK_LEVEL, value);
}

bool PreferenceManager::getStoryBoardShown() {
    return store().getInt(STORY_SHOWN, 0) == 1;
}

void PreferenceManager::setStoryBoardShown() {
    store().setInt(STORY_SHOWN, 1);
}

int PreferenceManager::getDoortutorialWatchedStatus() {
    return store().getInt(DOOR_TUTORIAL_WATCHED, 0);
}

void PreferenceManager::setDoortutorialWatchedStatus(int status) {
    store().setInt(DOOR_TUTORIAL_WATCHED, status);
}

bool PreferenceManager::getHideTutorialPlayed() {
    return false;
}

void PreferenceManager::setHideTutorialPlayed() {
    store().setInt(HIDE_TUTORIAL_PLAYED, 1);
}

int PreferenceManager::getRotateTutorialValue() {
    return store().getInt(ROTATE_TUTORIAL, 0);
}

void PreferenceManager::setRotateTutorialValue(int value) {
    store().setInt(ROTATE_TUTORIAL, value);
}

bool PreferenceManager::getHasRated() {
    return store().getInt(HAS_RATED, 0) == 1;
}

void PreferenceManager::setHasRated() {
    store().setInt(HAS_RATED, 1);
}
