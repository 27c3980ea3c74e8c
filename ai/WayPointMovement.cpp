/*
 * Walks the neighbour along a list of waypoints as a chain of events. Move() waits and calls
 * MoveToNextPosition(), which picks a stop, arms its volume and sends the agent; entering that
 * volume sets pose and watchfulness and starts the next Move(). nextLocation links the two halves,
 * since an arrival is judged against it. A distraction breaks the chain, and the arrival that ends
 * it picks it up again.
 */
#include "ai/WayPointMovement.h"

#include "ai/AlertComponent.h"
#include "ai/EnemyAnimationController.h"
#include "ai/NeighbourController.h"
#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"

void WayPointMovement::awake() {
    NavAgent = getComponent<engine::NavAgent>();
    neighbourController = getComponent<NeighbourController>();
}

void WayPointMovement::Init(std::vector<WayPoint*> pWayPointsData, float startDelay, bool pIsloop) {
    isLoop = pIsloop;
    wayPointsData = std::move(pWayPointsData);
    startMove(startDelay);
}

void WayPointMovement::startMove(float waitTime) {
    startRoutine(Move(waitTime), "Move");
}

engine::Routine WayPointMovement::Move(float waitTime) {
    co_await wait(waitTime);
    // Asked after the wait, because the patrol may have been halted in the meantime; the chain
    // then ends here.
    if (!isDeactive && enabled()) MoveToNextPosition();
}

void WayPointMovement::MoveToNextPosition() {
    if (wayPointsData.empty()) return;
    const int count = static_cast<int>(wayPointsData.size());
    int next;
    // In order, three stops run 0, 1, 2 and then 0 again if looping; a camera stops at the last
    // even with isLoop set. In survival mode the draw is random and may repeat the stop he is at.
    if (!Constant::survivalMode || isCamera) {
        if (nextLocation >= count - 1) {
            if (!isLoop || isCamera) return;
            next = 0;
        } else {
            next = nextLocation + 1;
        }
    } else {
        next = world().random().range(0, count);
    }
    nextLocation = next;
    WayPoint* target = wayPointsData[static_cast<size_t>(next)];
    if (!target) return;
    // His last arrival switched this volume off, so a stop visited again has to be armed anew.
    target->setVolumeEnabled(true);
    if (NavAgent && NavAgent->isActiveAndEnabled()) {
        changeAnimation(target->animationToReach);
        NavAgent->speed = target->navAgentSpeedToReach;
        NavAgent->setDestination(target->transform().position());
    }
    lookAtTarget({0, 0, 0}, 0.1f, true);
}

void WayPointMovement::onTriggerEnter(engine::Collider& other) {
    if (isDeactive || !enabled() || !other.object().compareTag(Constant::TAG::WAY_POINT)) return;
    if (nextLocation < 0 || nextLocation >= static_cast<int>(wayPointsData.size())) return;
    WayPoint* current = wayPointsData[static_cast<size_t>(nextLocation)];
    const bool isCurrent = current && &current->object() == &other.object();
    // Volumes of other stops he merely passes stay armed and have no effect. While he is
    // distracted, any waypoint counts as the arrival.
    if (!isCurrent && !isDistracted) return;

    // Switched off so that one visit counts once and cannot start a second Move().
    other.setEnabled(false);
    isDistracted = false;
    if (auto* reached = other.object().getComponent<WayPoint>())
        changeAnimation(reached->animationOnReach);
    // What follows belongs to the waypoint he was heading for, also after a distraction.
    if (!current) return;
    if (current->playerDetection == Enemy_States_Detection::detect) {
        if (alerComp) alerComp->StartLookingForTarget();
    } else if (alerComp) {
        alerComp->StopLookingForTarget();
    }
    lookAtTarget(current->transform().eulerAngles(), 0.01f, false);
    startMove(current->waitTime);
}

void WayPointMovement::RedirectPath(WayPoint* temp) {
    if (temp && NavAgent) NavAgent->setDestination(temp->transform().position());
    // Each entry becomes the same stop, so whichever index comes next leads there, and the
    // unchanged length keeps nextLocation valid. The destination is set directly above because a
    // finished list without a loop yields no further move.
    for (WayPoint*& w : wayPointsData)
        w = temp;
    startMove(0);
}

void WayPointMovement::redowayPointsMovement() {
    // A wait left over from before the chase would fork the chain; this one replaces it.
    stopRoutine("Move");
    startMove(5);
}

void WayPointMovement::Distract(const engine::Vec3& position, Enemy_States animToPlay, float time) {
    if (tempWayPoint) {
        tempWayPoint->transform().setPosition(position);
        tempWayPoint->animationOnReach = animToPlay;
        tempWayPoint->waitTime = time;
        tempWayPoint->setVolumeEnabled(true);
    }
    // Drops the pending walk, which would otherwise call him away from the distraction. His
    // arrival there starts the next one.
    stopRoutine("Move");
    isDistracted = true;
    if (NavAgent && NavAgent->isActiveAndEnabled()) NavAgent->setDestination(position);
}

// Takes Euler angles, not a point to look at: zero in local space brings Obj back in line with its
// parent, while a stop passes its own world angles.
void WayPointMovement::lookAtTarget(const engine::Vec3& targetAngle, float time, bool isLocal) {
    if (!Obj) return;
    engine::Tween::rotate(Obj->transform(), targetAngle, time)
        .ease(engine::Ease::OutExpo)
        .space(isLocal ? engine::TweenSpace::Local : engine::TweenSpace::World);
}

void WayPointMovement::SetActiveObject() {
    // Can only switch the object off.
    object().setActive(false);
}

void WayPointMovement::changeAnimation(Enemy_States state) const {
    if (neighbourController && neighbourController->enemyAnimationController)
        neighbourController->enemyAnimationController->ChangeAnimationState(state);
}

void WayPointMovement::describe(engine::Description<WayPointMovement>& d) {
    d.field("wayPointsData", &WayPointMovement::wayPointsData)
        .field("nextLocation", &WayPointMovement::nextLocation)
        .field("isLoop", &WayPointMovement::isLoop)
        .field("isDeactive", &WayPointMovement::isDeactive)
        .field("isCamera", &WayPointMovement::isCamera)
        .field("alerComp", &WayPointMovement::alerComp)
        .field("Obj", &WayPointMovement::Obj)
        .field("tempWayPoint", &WayPointMovement::tempWayPoint)
        .op("MoveToNextPosition", &WayPointMovement::MoveToNextPosition)
        .op("redowayPointsMovement", &WayPointMovement::redowayPointsMovement)
        .op("Deactivate", &WayPointMovement::Deactivate)
        .op("SetActiveObject", &WayPointMovement::SetActiveObject)
        .routine("Move", &WayPointMovement::Move);
}
