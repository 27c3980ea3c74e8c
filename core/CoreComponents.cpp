/*
 * Makes LevelData and LevelSpawner known to a registry, each under its class name.
 */
#include "core/CoreComponents.h"

#include "core/LevelData.h"
#include "core/LevelSpawner.h"
#include "engine/data/Registry.h"

void registerCoreComponents(engine::Registry& registry) {
    registry.add<LevelData>("LevelData");
    registry.add<LevelSpawner>("LevelSpawner");
}
