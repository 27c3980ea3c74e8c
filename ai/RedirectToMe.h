#pragma once
#include <vector>

#include "ai/Enemy_States.h"
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioSource;
class Collider;
class ReadContext;
}  // namespace engine
class NeighbourController;

/// Calls the neighbour off his patrol, for the rest of the level, to this object, which carries
/// the trigger volume of his arrival. On arrival he is set exactly on his mark, plays his
/// reaction and stops watching; the level may be won, an end camera switched on, sounds played
/// and objects shown and hidden, each after its own delay. An arrival during a chase is
/// ignored (the volume stays armed); once the chase ends in an escape he sets off again 5 s
/// later, as his patrol would have.
class RedirectToMe : public engine::Component {
public:
    bool changeEnemyPosition = false;
    engine::Transform* enemyPositionAndRotationOnStart = nullptr;
    float navAgentSpeedToReach = 0;
    Enemy_States animationToReach = Enemy_States::Walk;
    float navAgentSpeedOnReach = 0;
    Enemy_States animationOnReach = Enemy_States::IDLE;
    engine::Transform* enemyPositionAndRotationOnReach = nullptr;
    bool shouldLevelComplete = false;
    float levelCompleteDelay = 0;
    engine::SceneObject* endCinematicCamera = nullptr;
    std::vector<engine::AudioSource*> soundsToPlay;
    std::vector<float> soundsToPlayDelay;
    engine::SceneObject* target = nullptr;
    float targetEnableDelay = 0;
    engine::SceneObject* ObjectToHide = nullptr;
    float objectHideDelay = 0;
    /// Found when the component becomes enabled.
    NeighbourController* neighbourController = nullptr;

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;
    void EnableTarget();
    void DisableOldObject();
    /// Waits `delayBeforeStart` seconds, then plays `audio`.
    engine::Routine playSound(engine::AudioSource* audio, float delayBeforeStart);
    /// Sends him on his way here again after a chase he escaped from, unless he has arrived.
    void CallAgain();
    /// Whether the arrival volume is still armed.
    bool waiting() const;

    static void describe(engine::Description<RedirectToMe>& d);

private:
    engine::Collider* volume() const;
    void check(engine::ReadContext& ctx);
    /// Destination, speed and walking animation toward this object.
    void sendHim();
    void arrive(engine::SceneObject& him);
    void escaped();
    // Subscribed to the chase's end while he is on his way.
    bool listening_ = false;
};
