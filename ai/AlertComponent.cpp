/*
 * Runs the neighbour's vision as a polling routine and hands the first sighting on to the
 * controller, which starts the chase. The scan ends itself through the flags it tests, so looking
 * again takes two steps in a fixed order: clear foundPlayer, then start a scan.
 * NeighbourController does this when the player escapes.
 */
#include "ai/AlertComponent.h"

#include "ai/LineOfSight.h"
#include "ai/NeighbourController.h"
#include "core/Constant.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"

void AlertComponent::start() {
    // The flag is static and outlives any one component, so a value left true from earlier would
    // end the new scan before its first check. It must be cleared before the scan starts.
    hidePlayer = false;
    // Looked up before the scan starts, because the first check can already raise the alert with
    // this target.
    target = world().findWithTag(Constant::TAG::PLAYER);
    StartLookingForTarget();
}

void AlertComponent::StartLookingForTarget() {
    startRoutine(LookForTarget(), "LookForTarget");
}

void AlertComponent::StopLookingForTarget() {
    stopAllRoutines();
}

engine::Routine AlertComponent::LookForTarget() {
    // The flags are read again only after each wait, so with the default interval of 0.2 a scan
    // notices hidePlayer at its next wake-up, not at once.
    while (!foundPlayer && !hidePlayer) {
        if (seesPlayer()) {
            OnDetection();
            // Set as soon as the listeners have been told, so other scans running beside this one
            // end at their next test instead of reporting the same sighting.
            foundPlayer = true;
            if (detectionSound) detectionSound->play();
            Alert(target);
        }
        co_await wait(interval);
    }
}

bool AlertComponent::seesPlayer() {
    if (!TargetRaycast || !RaycastPoint) return false;
    return playerInClearLine(world(), TargetRaycast->transform().position(),
                             RaycastPoint->transform().position(), distance);
}

void AlertComponent::Alert(engine::SceneObject* pTarget) {
    if (auto* sphere = getComponent<engine::SphereCollider>()) sphere->setEnabled(false);
    if (NController) NController->Alert(pTarget);
}

void AlertComponent::playFootStepSound() {
    // The result panels switch the scene's sources off while he walks on; his steps stay silent
    // then instead of asking the switched-off source to play at every stride.
    if (footSteps && footSteps->isActiveAndEnabled()) footSteps->play();
}

void AlertComponent::describe(engine::Description<AlertComponent>& d) {
    d.field("foundPlayer", &AlertComponent::foundPlayer)
        .field("distance", &AlertComponent::distance)
        .field("interval", &AlertComponent::interval)
        .field("TargetRaycast", &AlertComponent::TargetRaycast)
        .field("RaycastPoint", &AlertComponent::RaycastPoint)
        .field("NController", &AlertComponent::NController)
        .field("detectionSound", &AlertComponent::detectionSound)
        .field("footSteps", &AlertComponent::footSteps)
        .op("StartLookingForTarget", &AlertComponent::StartLookingForTarget)
        .op("StopLookingForTarget", &AlertComponent::StopLookingForTarget)
        .op("Alert", &AlertComponent::Alert)
        .op("playFootStepSound", &AlertComponent::playFootStepSound)
        .routine("LookForTarget", &AlertComponent::LookForTarget);
}
