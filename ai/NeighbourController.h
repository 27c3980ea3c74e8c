#pragma once
#include "ai/BasicCallBack.h"
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Animator;
class AudioSource;
class NavAgent;
}  // namespace engine
class AlertComponent;
class EnemyAnimationController;
class SoundManager;
class WayPointMovement;

/// Turns a sighting into a chase: suspends the patrol, runs at the player and checks five times
/// a second how the chase stands. A path longer than `escapeRange` ends it in an escape (the
/// patrol resumes 5 s later); within 2.5 units the game slows down and the player's view is
/// pulled to the neighbour's face; within 2 units he attacks and the level is lost.
class NeighbourController : public engine::Component {
public:
    /// Fired when the alert is raised (the animation switch turns to running).
    static inline BasicCallBack OnAlert;
    /// Fired when the chase ends, by catch or by escape.
    static inline BasicCallBack OnEscape;

    bool isAlert = false;
    engine::SceneObject* Target = nullptr;
    float StoppingDistanceForPlayer = 2;
    float escapeRange = 2.5f;
    engine::NavAgent* NavAgent = nullptr;
    WayPointMovement* wayPointMovement = nullptr;
    EnemyAnimationController* enemyAnimationController = nullptr;
    engine::Animator* EnemyAnimator = nullptr;
    AlertComponent* alert = nullptr;
    engine::Transform* face = nullptr;
    engine::SceneObject* playerCam = nullptr;
    engine::AudioSource* FailSound = nullptr;
    engine::SceneObject* secondaryCamera = nullptr;
    engine::SceneObject* transformForEndCameraLook = nullptr;
    SoundManager* soundMgr = nullptr;

    void start() override;
    /// Raises the alert once; a second sighting while it stands is ignored.
    void Alert(engine::SceneObject* pTarget);
    /// The chase: one cycle at once, then one every 0.2 s of scaled time while the alert
    /// stands.
    engine::Routine chasePlayer();
    void onPlayerEscapeTheRange();
    void StartChasing();
    void StopChasing();
    /// Fails the level half a second from now.
    void FinishLevel();

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Description<NeighbourController>& d);

private:
    /// One cycle's head turn, close range and catch.
    void chaseCycle();
    void playDoorSound();

    engine::Transform* Face = nullptr;
};
