/*
 * Runs the hide lesson's opening when a collider tagged "HideTutorial" is entered, using the HUD
 * looked up once in `start`.
 */
#include "player/PlayerController.h"

#include "core/PreferenceManager.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "player/HUD.h"

void PlayerController::start() {
    mHud = world().findObjectOfType<HUD>();
    // Overwrites any value the described field was given before the start.
    hideTutorialValue = 0;
}

void PlayerController::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("HideTutorial")) return;
    // Without a HUD only the panel is skipped; the flag, the zone and the preference still change.
    if (mHud) mHud->EnableHideTutorialPanel();
    hideTutorialValue = 1;
    // The zone fires once.
    if (auto* box = other.object().getComponent<engine::BoxCollider>()) box->setEnabled(false);
    world().log().info("Hide Tutorial has been done" + std::to_string(hideTutorialValue));
    PreferenceManager::setHideTutorialPlayed(world());
}

void PlayerController::describe(engine::Description<PlayerController>& d) {
    d.field("hideTutorialValue", &PlayerController::hideTutorialValue)
        .field("IsPlayerIn", &PlayerController::IsPlayerIn);
}
