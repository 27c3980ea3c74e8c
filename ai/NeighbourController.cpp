/*
 * Runs the chase from alert to catch or escape. Alert stops the patrol, sets up the agent and
 * starts chasePlayer, which steers toward the player and calls chaseCycle at each step for the
 * effects and the catch. The chase ends either in chaseCycle, when he is close enough to fail the
 * level, or in onPlayerEscapeTheRange, which restores the patrol and the scan. isAlert links these
 * paths: it blocks a second alert, and clearing it ends the routine. The static OnAlert and
 * OnEscape events tell the animation and the head about both changes.
 */
#include "ai/NeighbourController.h"

#include "ai/AlertComponent.h"
#include "ai/EnemyAnimationController.h"
#include "ai/WayPointMovement.h"
#include "app/SoundManager.h"
#include "core/Constant.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "player/Controller3DExample.h"
#include "player/HUD.h"

namespace {

// Wait between two chase steps, so steering, range tests and effects run at this pace and not once
// a frame.
constexpr float kCycle = 0.2f;
constexpr float kChaseSpeed = 3;
// Larger than kCatchRange, so slow motion begins before the catch: at a distance of 2.3 only the
// slow-motion block runs, at 1.8 both do.
constexpr float kSlowMotionRange = 2.5f;
constexpr float kSlowMotionScale = 0.15f;
constexpr float kCatchRange = 2;
constexpr float kPatrolStoppingDistance = 0.5f;

// Gives null both when no object has the tag and when that object has no HUD component, so callers
// need just one test.
HUD* sceneHud(engine::World& world) {
    engine::SceneObject* o = world.findWithTag(Constant::TAG::HUD);
    return o ? o->getComponent<HUD>() : nullptr;
}

}  // namespace

void NeighbourController::start() {
    if (secondaryCamera) secondaryCamera->setActive(Constant::CurrLevel != 1);
    wayPointMovement = getComponent<WayPointMovement>();
    NavAgent = getComponent<engine::NavAgent>();
    // A catch leaves the world in slow motion, and the scale would otherwise carry over into a
    // newly started level.
    world().time().setTimeScale(1);
    soundMgr = world().findObjectOfType<SoundManager>();
}

void NeighbourController::Alert(engine::SceneObject* pTarget) {
    // A sighting in the very first frame can come before this component's own start.
    world().ensureStarted(*this);
    // Several scans can report the same sighting; without this test each would start another
    // chasePlayer beside the first.
    if (isAlert) return;
    isAlert = true;
    Target = pTarget;
    // The patrol stays disabled during the chase, and onPlayerEscapeTheRange enables it again.
    if (wayPointMovement) wayPointMovement->setEnabled(false);
    if (NavAgent) {
        NavAgent->stoppingDistance = StoppingDistanceForPlayer;
        NavAgent->speed = kChaseSpeed;
    }
    OnAlert();
    startRoutine(chasePlayer(), "chasePlayer");
}

engine::Routine NeighbourController::chasePlayer() {
    while (true) {
        // This is how a chase ends after a catch: chaseCycle clears isAlert, and the routine
        // leaves here on its next round.
        if (!isAlert || !Target) {
            co_await wait(kCycle);
            co_return;
        }
        // chaseCycle disables the agent on a catch, so it is checked each round before being
        // steered or asked for a distance.
        const bool agentOn = NavAgent && NavAgent->isActiveAndEnabled();
        // The destination is renewed each round because the player moves. With an escapeRange of
        // 10, a player 4 away through a wall but 12 away by path counts as escaped in the test
        // below.
        if (agentOn) NavAgent->setDestination(Target->transform().position());
        // The path length, not the straight line: a wall between them makes him give up.
        if (agentOn && NavAgent->remainingDistance() > escapeRange) {
            NavAgent->speed = kChaseSpeed;
            co_await nextFrame();
            onPlayerEscapeTheRange();
            co_await wait(kCycle);
            co_return;
        }
        chaseCycle();
        co_await wait(kCycle);
    }
}

// One chase step, judged by the straight distance to the player, unlike the escape test in
// chasePlayer. It relies on Target being set, which chasePlayer checks first.
void NeighbourController::chaseCycle() {
    // The local copy keeps the player at hand to the end of the step, even if Target changes while
    // OnEscape runs.
    engine::SceneObject* player = Target;
    const engine::Vec3 targetPos = player->transform().position();

    engine::SceneObject* head = EnemyAnimator ? EnemyAnimator->bone("Head") : nullptr;
    // Face and face are two different members: Face is his head bone, fetched anew in each step,
    // while face is the point the player's camera is turned to.
    Face = head ? &head->transform() : nullptr;
    if (Face) {
        engine::Vec3 d = targetPos - Face->position();
        // Dropping the height keeps the head level. If the player is directly above or below,
        // nothing is left of the vector, and the length test avoids building a rotation from it.
        d.y = 0;
        if (glm::length(d) > 1e-6f)
            Face->setRotation(glm::slerp(Face->rotation(), engine::lookRotation(d),
                                         world().time().deltaTime() * 0.2f));
    }

    const float distance = glm::distance(transform().position(), targetPos);
    if (distance <= kSlowMotionRange) {
        if (playerCam && face) playerCam->transform().lookAt(face->position());
        world().time().setTimeScale(kSlowMotionScale);
        if (engine::SceneObject* music = world().findWithTag(Constant::TAG::BG_SOUND))
            music->setActive(false);
        // This block repeats while the player stays near, so the sound is started only when it is
        // not already playing.
        if (FailSound && !FailSound->isPlaying()) FailSound->play();
        if (Face && playerCam) {
            // He turns his head to the player around the vertical axis only.
            const engine::Vec3 before = Face->eulerAngles();
            Face->lookAt(playerCam->transform().position());
            Face->setEulerAngles({before.x, Face->eulerAngles().y, before.z});
        }
    }
    if (distance <= kCatchRange) {
        if (enemyAnimationController)
            enemyAnimationController->ChangeAnimationState(Enemy_States::Attack);
        // Cleared whether or not the level was already won, so the chase is over after the attack
        // in both cases.
        isAlert = false;
        // Also announced on a catch, not just on a real escape; MoveFace relies on it to stop
        // turning the head.
        OnEscape();
        HUD* hud = sceneHud(world());
        // A won level cannot be lost: then the attack is all that happens.
        if (!(hud && hud->isLevelWon)) {
            if (NavAgent) NavAgent->setEnabled(false);
            if (hud) hud->LevelFailed(2.5f);
            if (auto* movement = player->getComponent<Controller3DExample>())
                movement->isActive = false;
        }
    }
}

// Puts the neighbour back on patrol after a lost chase. isAlert must be cleared, or the next
// sighting would be ignored by Alert.
void NeighbourController::onPlayerEscapeTheRange() {
    OnEscape();
    isAlert = false;
    if (enemyAnimationController)
        enemyAnimationController->ChangeAnimationState(Enemy_States::IDLE);
    Target = nullptr;
    if (NavAgent) NavAgent->stoppingDistance = kPatrolStoppingDistance;
    if (wayPointMovement) {
        // Enabled before the movement is asked to resume its waypoints, since Alert had disabled
        // it.
        wayPointMovement->setEnabled(true);
        wayPointMovement->redowayPointsMovement();
    }
    if (alert) {
        // Has to come before the scan is started, because the scan's loop ends at once while
        // foundPlayer is true.
        alert->foundPlayer = false;
        alert->StartLookingForTarget();
    }
    if (NavAgent) NavAgent->setDestination(transform().position());
}

// Starts only the routine and sets neither isAlert nor Target; without an alert in force, the
// routine ends after a single wait.
void NeighbourController::StartChasing() {
    startRoutine(chasePlayer(), "chasePlayer");
}

// Ends the routine by name and leaves isAlert, Target and the agent's settings as they are.
void NeighbourController::StopChasing() {
    stopRoutine("chasePlayer");
}

void NeighbourController::FinishLevel() {
    // Does nothing in a scene without a HUD.
    if (HUD* hud = sceneHud(world())) hud->LevelFailed(0.5f);
}

void NeighbourController::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag(Constant::TAG::DOOR)) playDoorSound();
}

void NeighbourController::playDoorSound() {
    // Searches again when start found no manager, so one that appears later is still picked up;
    // once found, it is kept.
    if (!soundMgr) soundMgr = world().findObjectOfType<SoundManager>();
    if (soundMgr) soundMgr->PlaySound(SoundManager::SoundEfect::DOOR_OPEN);
}

void NeighbourController::describe(engine::Description<NeighbourController>& d) {
    d.field("isAlert", &NeighbourController::isAlert)
        .field("StoppingDistanceForPlayer", &NeighbourController::StoppingDistanceForPlayer)
        .field("escapeRange", &NeighbourController::escapeRange)
        .field("enemyAnimationController", &NeighbourController::enemyAnimationController)
        .field("EnemyAnimator", &NeighbourController::EnemyAnimator)
        .field("alert", &NeighbourController::alert)
        .field("face", &NeighbourController::face)
        .field("playerCam", &NeighbourController::playerCam)
        .field("FailSound", &NeighbourController::FailSound)
        .field("secondaryCamera", &NeighbourController::secondaryCamera)
        .field("transformForEndCameraLook", &NeighbourController::transformForEndCameraLook)
        .op("Alert", &NeighbourController::Alert)
        .op("onPlayerEscapeTheRange", &NeighbourController::onPlayerEscapeTheRange)
        .op("StartChasing", &NeighbourController::StartChasing)
        .op("StopChasing", &NeighbourController::StopChasing)
        .op("FinishLevel", &NeighbourController::FinishLevel)
        .routine("chasePlayer", &NeighbourController::chasePlayer);
}
