#include "ai/AlertComponent.h"

#include <limits>

#include "ai/NeighbourController.h"
#include "core/Constant.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"

void AlertComponent::start() {
    hidePlayer = false;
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
    while (!foundPlayer && !hidePlayer) {
        if (seesPlayer()) {
            OnDetection();
            foundPlayer = true;
            if (detectionSound) detectionSound->play();
            Alert(target);
        }
        co_await wait(interval);
    }
}

bool AlertComponent::seesPlayer() {
    if (!TargetRaycast || !RaycastPoint) return false;
    const engine::Vec3 origin = TargetRaycast->transform().position();
    const engine::Vec3 aim = RaycastPoint->transform().position();
    if (!(glm::distance(origin, aim) < distance)) return false;
    engine::RaycastHit hit;
    if (!world().system<engine::PhysicsSystem>().raycast(
            origin, aim - origin, std::numeric_limits<float>::infinity(), hit))
        return false;
    return hit.collider && hit.collider->object().compareTag(Constant::TAG::PLAYER);
}

void AlertComponent::Alert(engine::SceneObject* pTarget) {
    if (auto* sphere = getComponent<engine::SphereCollider>()) sphere->setEnabled(false);
    if (NController) NController->Alert(pTarget);
}

void AlertComponent::playFootStepSound() {
    if (footSteps) footSteps->play();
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
