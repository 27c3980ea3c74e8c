/*
 * Reads and writes the game's progress as integers in the world's key-value store, one key per
 * value. A getter that reads the store supplies the default for a key not yet there: 1 for the
 * level and the locking index, 0 for the others. Yes-or-no values are stored as 1.
 */
#include "core/PreferenceManager.h"

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

int PreferenceManager::getCurrentLevel(engine::World& world) {
    return world.store().getInt(LEVEL_KEY, 1);
}

void PreferenceManager::setCurrentLevel(engine::World& world, int currLevel) {
    // There is no lower bound: 0 or a negative number is stored as given, and LevelSpawner answers
    // a level below 1 by loading the menu.
    world.store().setInt(LEVEL_KEY, currLevel <= 14 ? currLevel : 1);
}

int PreferenceManager::getLevelLockingIndex(engine::World& world) {
    return world.store().getInt(LOCK_LEVEL, 1);
}

void PreferenceManager::setLevelLockingIndex(engine::World& world, int value) {
    world.store().setInt(LOCK_LEVEL, value);
}

bool PreferenceManager::saveProgress(engine::World& world, std::optional<int> lockingIndex,
                                     int currLevel) {
    // Opened before either setter runs, so that both writes fall inside it; commit() has to come
    // last. Without a lockingIndex the stored one is left alone.
    engine::KeyValueStore::Transaction save(world.store());
    if (lockingIndex) setLevelLockingIndex(world, *lockingIndex);
    setCurrentLevel(world, currLevel);
    return save.commit();
}

bool PreferenceManager::getStoryBoardShown(engine::World& world) {
    return world.store().getInt(STORY_SHOWN, 0) == 1;
}

void PreferenceManager::setStoryBoardShown(engine::World& world) {
    world.store().setInt(STORY_SHOWN, 1);
}

int PreferenceManager::getDoortutorialWatchedStatus(engine::World& world) {
    return world.store().getInt(DOOR_TUTORIAL_WATCHED, 0);
}

void PreferenceManager::setDoortutorialWatchedStatus(engine::World& world, int status) {
    world.store().setInt(DOOR_TUTORIAL_WATCHED, status);
}

bool PreferenceManager::getHideTutorialPlayed(engine::World&) {
    return false;
}

void PreferenceManager::setHideTutorialPlayed(engine::World& world) {
    world.store().setInt(HIDE_TUTORIAL_PLAYED, 1);
}

int PreferenceManager::getRotateTutorialValue(engine::World& world) {
    return world.store().getInt(ROTATE_TUTORIAL, 0);
}

void PreferenceManager::setRotateTutorialValue(engine::World& world, int value) {
    world.store().setInt(ROTATE_TUTORIAL, value);
}

bool PreferenceManager::getHasRated(engine::World& world) {
    return world.store().getInt(HAS_RATED, 0) == 1;
}

void PreferenceManager::setHasRated(engine::World& world) {
    world.store().setInt(HAS_RATED, 1);
}
