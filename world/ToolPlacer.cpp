/*
 * Turns a tap into a placed tool by way of delayed calls. The trigger methods bind the button
 * while the player's camera is inside, and the tap then starts separate timers for the object and
 * the two particle steps.
 */
#include "world/ToolPlacer.h"

#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "player/HUD.h"
#include "player/HintManager.h"

void ToolPlacer::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::PLAYER_CAM)) return;
    bindButton();
}

void ToolPlacer::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::PLAYER_CAM)) return;
    unbindButton();
}

void ToolPlacer::onInteraction() {
    if (mHint) mHint->UpdateHint();
    // All three delays count from the tap and none waits for another, so the order of the effects
    // follows from the three times.
    invoke("EnableMObject", mObjectInteractionTime);
    invoke("DisableCurrentParticle", disableCurrentParticleTime);
    invoke("EnableTargetParticleSystem", EnableTargetParticleTime);
    // Button and collider go off at once, while the delayed calls are still pending.
    if (interactionBtn) interactionBtn->setActive(false);
    if (objCol) objCol->setEnabled(false);
}

void ToolPlacer::EnableMObject() {
    // Logged on every placing: unlike collecting, there is no alternation.
    if (ShouldLogEvent) Constant::LogDesignEvent(world(), toolEvent(DependencyObjectId, "Placed"));
    // The object comes on before the alert is shown, and a missing mObject does not hold the alert
    // back.
    if (mObject) mObject->setActive(true);
    if (ShouldAlert && mHud) mHud->ShowAlertMsg(AlertStopTime);
}

void ToolPlacer::describe(engine::Description<ToolPlacer>& d) {
    d.base<Interactable>()
        .field("DependencyObjectId", &ToolPlacer::DependencyObjectId)
        .field("ShouldAlert", &ToolPlacer::ShouldAlert)
        .field("AlertStopTime", &ToolPlacer::AlertStopTime)
        .op("EnableMObject", &ToolPlacer::EnableMObject);
}
