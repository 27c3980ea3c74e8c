/*
 * Writes the start values into statics spread over several classes, which would otherwise carry
 * over from one session to the next. A new static that changes during play needs its line here as
 * well.
 */
#include "app/GameStatics.h"

#include "ai/AlertComponent.h"
#include "ai/NeighbourController.h"
#include "ai/WayPointMovement.h"
#include "app/LocalNotification.h"
#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "menu/DontDestroyScript.h"
#include "player/CheckPlayerMovement.h"

void resetGameStatics() {
    Constant::CurrLevel = 0;
    Constant::ReplayLevel = 0;
    Constant::HintCount = 0;
    Constant::levelValue = 1;
    Constant::survivalMode = true;
    Constant::currStep = SurvivalSteps::GET_SPADE;
    Constant::LevelWinFailDone = false;
    Constant::FinishLevel = true;
    Constant::isAmazonBuild = false;

    AlertComponent::hidePlayer = false;
    // The shared events are emptied, so whatever a new world hooks onto them must be added after
    // this call.
    AlertComponent::OnDetection.clear();
    NeighbourController::OnAlert.clear();
    NeighbourController::OnEscape.clear();
    WayPointMovement::getReady = false;
    LevelSpawner::currentLevel = 1;
    CheckPlayerMovement::count = 0;
    LocalNotification::resetInstance();
    DontDestroyScript::resetInstance();
}
