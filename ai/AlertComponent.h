#pragma once
#include "ai/BasicCallBack.h"
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioSource;
}
class NeighbourController;

/// The neighbour's eyes. Each running scan checks every `interval` seconds whether the ray from
/// `TargetRaycast` toward `RaycastPoint` meets the player first while the two points are closer
/// than `distance`; the first sighting fires OnDetection, plays the detection sound and raises
/// the alert. Several scans may run side by side; all end once `foundPlayer` or `hidePlayer`
/// is set.
class AlertComponent : public engine::Component {
public:
    /// True while the player is hidden; written by the game manager, cleared at start.
    static inline bool hidePlayer = false;
    /// Fired by the scan when it sees the player.
    static inline BasicCallBack OnDetection;

    bool foundPlayer = false;
    float distance = 7;
    float interval = 0.2f;
    engine::SceneObject* TargetRaycast = nullptr;
    engine::SceneObject* RaycastPoint = nullptr;
    engine::SceneObject* target = nullptr;
    NeighbourController* NController = nullptr;
    engine::AudioSource* detectionSound = nullptr;
    engine::AudioSource* footSteps = nullptr;

    void start() override;
    /// Starts one more scan; its first check runs at once.
    void StartLookingForTarget();
    /// Stops every running scan (every routine of this component).
    void StopLookingForTarget();
    /// Switches off the neighbour's sphere collider, then raises the alert on the controller.
    void Alert(engine::SceneObject* pTarget);
    void playFootStepSound();

    static void describe(engine::Description<AlertComponent>& d);

private:
    engine::Routine LookForTarget();
    /// The sight ray from `TargetRaycast` toward `RaycastPoint` meets the player first.
    bool seesPlayer();
};
