#pragma once
#include <vector>

#include "ai/Enemy_States.h"
#include "ai/WayPoint.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Description.h"

namespace engine {
class NavAgent;
}
class AlertComponent;
class NeighbourController;

/// The neighbour's daily routine: walks him from waypoint to waypoint through his navigation
/// agent, plays each waypoint's walking and arrival animations, waits there and walks on. The
/// chain is wait -> MoveToNextPosition -> arrival (a waypoint volume) -> wait. With `isCamera`
/// it moves a cinematic camera along its route instead (in order, never looping).
///
/// While the component is disabled (the neighbour controller disables it for a chase) a wait
/// that runs out does not move him on and the waypoint volumes he crosses are not arrivals;
/// redowayPointsMovement restarts the chain afterwards.
class WayPointMovement : public engine::Component {
public:
    std::vector<WayPoint*> wayPointsData;
    int nextLocation = -1;
    bool isLoop = false;
    bool isDeactive = false;
    bool isCamera = false;
    engine::NavAgent* NavAgent = nullptr;
    NeighbourController* neighbourController = nullptr;
    AlertComponent* alerComp = nullptr;
    engine::SceneObject* Obj = nullptr;
    WayPoint* tempWayPoint = nullptr;
    /// Owned by this class for the tutorial assistant; the patrol never reads it.
    static inline bool getReady = false;

    /// Takes the route and the loop flag, then waits `startDelay` seconds before the first walk.
    void Init(std::vector<WayPoint*> pWayPointsData, float startDelay, bool pIsloop);
    /// Waits `waitTime` seconds of scaled time, then moves on unless deactivated or disabled.
    engine::Routine Move(float waitTime);
    void MoveToNextPosition();
    /// Every entry of the route becomes `temp`; the next frame sends him there.
    void RedirectPath(WayPoint* temp);
    /// Restarts the chain after a chase: 5 s from now he walks to the waypoint after the one he
    /// was heading for.
    void redowayPointsMovement();
    /// Sends him to `position` through the spare waypoint; the next waypoint volume he enters
    /// counts as the arrival, and he waits, watches and faces as at the current target.
    void Distract(const engine::Vec3& position, Enemy_States animToPlay, float time);
    /// Turns `Obj` to the Euler angles `targetAngle` over `time` s (exponential ease-out).
    void lookAtTarget(const engine::Vec3& targetAngle, float time, bool isLocal);
    void Deactivate() { isDeactive = true; }
    /// Deactivates the neighbour's scene object.
    void SetActiveObject();
    bool distracted() const { return isDistracted; }

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Description<WayPointMovement>& d);

private:
    void startMove(float waitTime);
    void changeAnimation(Enemy_States state) const;

    bool isDistracted = false;
};
