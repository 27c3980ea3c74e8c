/*
 * Hands the engine's registry the player-side component classes, pairing each type with a string
 * that repeats its class name. The work is one flat run of `add` calls on the registry passed in,
 * and nothing is kept here between calls. Each `add` takes its class as a template argument, so
 * the header of each registered class is included above.
 */
#include "player/PlayerComponents.h"

#include "engine/data/Registry.h"
#include "player/Assistant.h"
#include "player/CameraController.h"
#include "player/CameraFollowExample.h"
#include "player/CheckPlayerMovement.h"
#include "player/Controller3DExample.h"
#include "player/DoorOpenTutorial.h"
#include "player/FallReset.h"
#include "player/GameManager.h"
#include "player/HUD.h"
#include "player/HideBtnBllink.h"
#include "player/HideForwardTutorial.h"
#include "player/HideMark.h"
#include "player/HidingPlace.h"
#include "player/HintManager.h"
#include "player/MoveForwardTutorial.h"
#include "player/PlayerCheck.h"
#include "player/PlayerController.h"
#include "player/RadarTutorial.h"
#include "player/RotateTutorial.h"
#include "player/RotateTutorialScript.h"
#include "player/SecondaryCam.h"
#include "player/ShowForwardTutorial.h"
#include "player/SightingAlert.h"
#include "player/Sprint.h"
#include "player/TutorialCollect.h"
#include "player/UpdateHint.h"
#include "player/UpdateTutorialText.h"

// A new player component needs its include above and its own line here. The key is a separate
// string literal, so renaming a class in code does not change the name it is registered under.
void registerPlayerComponents(engine::Registry& registry) {
    registry.add<HintManager>("HintManager");
    registry.add<Controller3DExample>("Controller3DExample");
    registry.add<CameraFollowExample>("CameraFollowExample");
    registry.add<Sprint>("Sprint");
    registry.add<CameraController>("CameraController");
    registry.add<Assistant>("Assistant");
    // An empty marker class; it is unrelated to the method `HintManager::UpdateHint`, which moves
    // the hint on.
    registry.add<UpdateHint>("UpdateHint");
    registry.add<HUD>("HUD");
    registry.add<GameManager>("GameManager");
    registry.add<PlayerCheck>("PlayerCheck");
    registry.add<HidingPlace>("HidingPlace");
    registry.add<SightingAlert>("SightingAlert");
    registry.add<FallReset>("FallReset");
    registry.add<PlayerController>("PlayerController");
    registry.add<CheckPlayerMovement>("CheckPlayerMovement");
    registry.add<SecondaryCam>("SecondaryCam");
    registry.add<DoorOpenTutorial>("DoorOpenTutorial");
    registry.add<HideBtnBllink>("HideBtnBllink");
    registry.add<HideForwardTutorial>("HideForwardTutorial");
    registry.add<HideMark>("HideMark");
    registry.add<MoveForwardTutorial>("MoveForwardTutorial");
    registry.add<RadarTutorial>("RadarTutorial");
    registry.add<RotateTutorial>("RotateTutorial");
    // Easy to confuse with the line before: `RotateTutorial` ends the swipe step, while this one
    // is an empty marker.
    registry.add<RotateTutorialScript>("RotateTutorialScript");
    registry.add<ShowForwardTutorial>("ShowForwardTutorial");
    registry.add<TutorialCollect>("TutorialCollect");
    registry.add<UpdateTutorialText>("UpdateTutorialText");
}
