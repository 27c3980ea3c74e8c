#include "core/Constant.h"

#include "engine/core/World.h"

void Constant::LogDesignEvent(const std::string& eventName) {
    if (isAmazonBuild) return;
    if (engine::World* world = engine::World::current())
        world->log().info("event Is:: " + eventName);
}

void Constant::ResetForNewRun() {
    CurrLevel = 0;
    ReplayLevel = 0;
    HintCount = 0;
    levelValue = 1;
    survivalMode = true;
    currStep = SurvivalSteps::GET_SPADE;
    LevelWinFailDone = false;
    FinishLevel = true;
    isAmazonBuild = false;
}
