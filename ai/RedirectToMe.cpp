/*
 * Takes the neighbour off his route, brings him here and stages what follows his arrival. Enabling
 * arms the volume, halts his patrol and sends him off, unless a chase is running; the trigger then
 * leads to arrive(), which starts the delayed effects. The armed volume doubles as the record that
 * he is still expected: the escape event, CallAgain and the trigger each ask waiting() before they
 * act. The controller's isAlert is the second gate, which leaves his agent to the chase.
 */
#include "ai/RedirectToMe.h"

#include "ai/AlertComponent.h"
#include "ai/EnemyAnimationController.h"
#include "ai/LookToTarget.h"
#include "ai/NeighbourController.h"
#include "ai/WayPointMovement.h"
#include "core/Constant.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/data/ReadContext.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "player/HUD.h"

namespace {

// As long as a patrol stands still after an escape before walking on.
constexpr float kAfterEscape = 5;

// Prefers the reference held by the controller and falls back to a component on the same object,
// so an unfilled field does no harm. The result can still be null, and callers check for that.
engine::NavAgent* agentOf(NeighbourController* c) {
    if (!c) return nullptr;
    return c->NavAgent ? c->NavAgent : c->getComponent<engine::NavAgent>();
}

WayPointMovement* patrolOf(NeighbourController* c) {
    if (!c) return nullptr;
    return c->wayPointMovement ? c->wayPointMovement : c->getComponent<WayPointMovement>();
}

}  // namespace

// Solid colliders on the object are passed over; of several triggers the first one found counts.
engine::Collider* RedirectToMe::volume() const {
    for (engine::Collider* c : object().getComponents<engine::Collider>())
        if (c->isTrigger) return c;
    return nullptr;
}

// An object without a trigger volume is never waiting, so neither an escape nor an entry has an
// effect on it.
bool RedirectToMe::waiting() const {
    const engine::Collider* v = volume();
    return v && v->enabled();
}

void RedirectToMe::onEnable() {
    neighbourController = world().findObjectOfType<NeighbourController>();
    // Once per enabling: an arrival of an earlier enabling switched the volume off.
    if (engine::Collider* v = volume()) v->setEnabled(true);
    engine::NavAgent* agent = agentOf(neighbourController);
    if (changeEnemyPosition && neighbourController && enemyPositionAndRotationOnStart) {
        // The agent is off while he is put on his mark, so it cannot steer him in between. It must
        // be on again before sendHim() below gives it a destination.
        if (agent) agent->setEnabled(false);
        neighbourController->transform().setPosition(enemyPositionAndRotationOnStart->position());
        neighbourController->transform().setEulerAngles(
            enemyPositionAndRotationOnStart->eulerAngles());
        if (agent) agent->setEnabled(true);
    }
    if (WayPointMovement* patrol = patrolOf(neighbourController)) {
        // Stopping the routines drops a pending walk to the next waypoint. The flag covers what
        // comes later: a Move started after a chase ends without a step, and waypoint volumes he
        // crosses on the way here are ignored.
        patrol->stopAllRoutines();
        patrol->isDeactive = true;
        patrol->lookAtTarget({0, 0, 0}, 0.1f, true);
    }
    // Keeps a repeated enabling from subscribing twice, which would deliver each escape twice.
    if (!listening_) {
        NeighbourController::OnEscape.subscribe(this, &RedirectToMe::escaped);
        listening_ = true;
    }
    // A chase keeps his agent on the player; he sets off when it ends.
    if (!(neighbourController && neighbourController->isAlert)) sendHim();
}

void RedirectToMe::onDisable() {
    // The event is static and outlives this component, so the subscription has to be given up
    // here.
    if (listening_) NeighbourController::OnEscape.unsubscribe(this, &RedirectToMe::escaped);
    listening_ = false;
}

void RedirectToMe::sendHim() {
    if (engine::NavAgent* agent = agentOf(neighbourController)) {
        agent->setDestination(transform().position());
        agent->speed = navAgentSpeedToReach;
    }
    if (neighbourController && neighbourController->enemyAnimationController)
        neighbourController->enemyAnimationController->ChangeAnimationState(animationToReach);
}

void RedirectToMe::escaped() {
    // The controller stops him where he stands right after this event: set off later.
    if (waiting()) invoke("CallAgain", kAfterEscape);
}

void RedirectToMe::CallAgain() {
    // Both conditions are asked again because they may have changed during the delay. If a new
    // chase is on by now, nothing is lost: its escape fires the event and schedules another call.
    if (!waiting() || !isActiveAndEnabled()) return;
    if (neighbourController && neighbourController->isAlert) return;
    sendHim();
}

void RedirectToMe::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::ENEMY) || !waiting()) return;
    // Covers a controller that did not exist yet when this component was enabled.
    if (!neighbourController) neighbourController = world().findObjectOfType<NeighbourController>();
    if (neighbourController && neighbourController->isAlert) return;
    arrive(other.object());
}

void RedirectToMe::arrive(engine::SceneObject& him) {
    // Disarming comes first: from here on waiting() is false, so a second entry is ignored. The
    // cancelled call would otherwise be left over from an earlier escape.
    if (engine::Collider* v = volume()) v->setEnabled(false);
    cancelInvoke("CallAgain");
    if (engine::NavAgent* agent = agentOf(neighbourController)) agent->speed = navAgentSpeedOnReach;
    if (neighbourController && neighbourController->enemyAnimationController)
        neighbourController->enemyAnimationController->ChangeAnimationState(animationOnReach);
    if (enemyPositionAndRotationOnReach)
        him.transform().setPosition(enemyPositionAndRotationOnReach->position());
    // His patrol component is halted but still holds the alert component, which is reached through
    // it here.
    if (WayPointMovement* patrol = patrolOf(neighbourController); patrol && patrol->alerComp)
        patrol->alerComp->StopLookingForTarget();
    if (enemyPositionAndRotationOnReach)
        him.transform().setEulerAngles(enemyPositionAndRotationOnReach->eulerAngles());

    if (shouldLevelComplete) {
        HUD* hud = nullptr;
        if (engine::SceneObject* h = world().findWithTag(Constant::TAG::HUD))
            hud = h->getComponent<HUD>();
        if (hud) {
            // The delay runs on the HUD's own component, not on this one. The other HUD items
            // disappear at once, without waiting for the win screen.
            hud->invoke("ShowLevelWin", levelCompleteDelay);
            if (hud->HUDITems) hud->HUDITems->setActive(false);
        }
        if (neighbourController && neighbourController->secondaryCamera)
            neighbourController->secondaryCamera->setActive(false);
    }
    if (endCinematicCamera) {
        endCinematicCamera->setActive(true);
        // The camera is aimed only if it has a LookToTarget and the controller names a transform
        // for it; otherwise it keeps the target it has.
        if (auto* look = endCinematicCamera->getComponent<LookToTarget>();
            look && neighbourController && neighbourController->transformForEndCameraLook)
            look->target = &neighbourController->transformForEndCameraLook->transform();
    }
    for (engine::AudioSource* sound : soundsToPlay) {
        if (!sound) continue;
        // A source listed twice plays twice, both times after the delay of its first entry.
        size_t first = 0;
        // Finds the first entry with the same source; the search ends at the current entry at the
        // latest. With sounds A, B, A and delays 1, 2, 3, both A's play after 1 s and B after 2 s,
        // and the 3 is not used.
        while (soundsToPlay[first] != sound)
            ++first;
        // A list of delays that is too short means no delay for the sounds beyond its end.
        const float delay = first < soundsToPlayDelay.size() ? soundsToPlayDelay[first] : 0;
        startRoutine(playSound(sound, delay), "playSound");
    }
    // Scheduled even when there is nothing to show or hide; the two methods check their object
    // when the time comes.
    invoke("EnableTarget", targetEnableDelay);
    invoke("DisableOldObject", objectHideDelay);
}

engine::Routine RedirectToMe::playSound(engine::AudioSource* audio, float delayBeforeStart) {
    co_await wait(delayBeforeStart);
    if (audio) audio->play();
}

void RedirectToMe::EnableTarget() {
    if (target) target->setActive(true);
}

void RedirectToMe::DisableOldObject() {
    if (ObjectToHide) ObjectToHide->setActive(false);
}

void RedirectToMe::check(engine::ReadContext& ctx) {
    // Compares only the lengths: a source listed twice needs two delays although the first serves
    // both, and surplus delays pass.
    if (soundsToPlayDelay.size() < soundsToPlay.size())
        ctx.fieldError("soundsToPlayDelay", "needs a delay for each entry of soundsToPlay");
}

void RedirectToMe::describe(engine::Description<RedirectToMe>& d) {
    d.field("changeEnemyPosition", &RedirectToMe::changeEnemyPosition)
        .field("enemyPositionAndRotationOnStart", &RedirectToMe::enemyPositionAndRotationOnStart)
        .field("navAgentSpeedToReach", &RedirectToMe::navAgentSpeedToReach)
        .field("animationToReach", &RedirectToMe::animationToReach)
        .field("navAgentSpeedOnReach", &RedirectToMe::navAgentSpeedOnReach)
        .field("animationOnReach", &RedirectToMe::animationOnReach)
        .field("enemyPositionAndRotationOnReach", &RedirectToMe::enemyPositionAndRotationOnReach)
        .field("shouldLevelComplete", &RedirectToMe::shouldLevelComplete)
        .field("levelCompleteDelay", &RedirectToMe::levelCompleteDelay)
        .field("endCinematicCamera", &RedirectToMe::endCinematicCamera)
        .field("soundsToPlay", &RedirectToMe::soundsToPlay)
        .field("soundsToPlayDelay", &RedirectToMe::soundsToPlayDelay)
        .field("target", &RedirectToMe::target)
        .field("targetEnableDelay", &RedirectToMe::targetEnableDelay)
        .field("ObjectToHide", &RedirectToMe::ObjectToHide)
        .field("objectHideDelay", &RedirectToMe::objectHideDelay)
        .op("EnableTarget", &RedirectToMe::EnableTarget)
        .op("DisableOldObject", &RedirectToMe::DisableOldObject)
        .op("CallAgain", &RedirectToMe::CallAgain)
        .validate(&RedirectToMe::check);
}
