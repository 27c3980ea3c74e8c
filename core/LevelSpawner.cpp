#include "core/LevelSpawner.h"

#include "ai/WayPointMovement.h"
#include "core/Constant.h"
#include "core/PreferenceManager.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "player/HintManager.h"

void LevelSpawner::awake() {
    for (engine::SceneObject* o : ObjectsToEnable)
        if (o) o->setActive(true);
    if (Constant::ReplayLevel >= 1) {
        currentLevel = Constant::CurrLevel = Constant::ReplayLevel;
        Constant::ReplayLevel = 0;
    } else {
        currentLevel = Constant::CurrLevel = PreferenceManager::getCurrentLevel(world());
    }
}

void LevelSpawner::start() {
    CreateLevel();
}

void LevelSpawner::CreateLevel() {
    if (currentLevel < 1 || currentLevel > static_cast<int>(level.size()) ||
        !level[currentLevel - 1]) {
        // Progress can name a level the game does not ship yet (the one after the last). An
        // empty house is no place to leave the player: back to the menu.
        world().log().error("LevelSpawner: no template for level " + std::to_string(currentLevel) +
                            ", back to the menu");
        world().system<engine::SceneManager>().loadScene(Constant::SCENE::MAIN_MENU);
        return;
    }
    engine::SceneObject& copy = level[currentLevel - 1]->instantiate(world());
    currentLevelObject = copy.getComponent<LevelData>();
    if (!currentLevelObject) {
        world().log().error("LevelSpawner: the template of level " + std::to_string(currentLevel) +
                            " has no LevelData on its root");
        return;
    }
    LevelData& data = *currentLevelObject;

    // The neighbour is placed before he is activated and handed his route only after, so his
    // patrol starts from the start mark.
    if (Neighbor) {
        if (data.NeighbourStartPosition) {
            Neighbor->transform().setPosition(data.NeighbourStartPosition->position());
            Neighbor->transform().setEulerAngles(data.NeighbourStartPosition->eulerAngles());
        }
        Neighbor->setActive(true);
        if (auto* patrol = Neighbor->getComponent<WayPointMovement>())
            patrol->Init(data.levelWayPoints, data.NeighborWaitBefore1stMove, data.LoopMovement);
    }
    if (Player && data.PlayerStartPosition) {
        Player->transform().setPosition(data.PlayerStartPosition->position());
        Player->transform().setRotation(data.PlayerStartPosition->rotation());
    }
    Constant::HintCount = 0;
    if (hintManager) hintManager->ShowHint(data.Hints);
}

void LevelSpawner::describe(engine::Description<LevelSpawner>& d) {
    d.field("level", &LevelSpawner::level)
        .field("Neighbor", &LevelSpawner::Neighbor)
        .field("Player", &LevelSpawner::Player)
        .field("hintManager", &LevelSpawner::hintManager)
        .field("ObjectsToEnable", &LevelSpawner::ObjectsToEnable);
}
