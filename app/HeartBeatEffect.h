#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine

/// The heartbeat grows louder, and close by faster, as the neighbour comes near the player.
/// Twice a second: beyond `distanceForFastHeartBeat` it is quiet at normal pitch; nearer but
/// beyond 15 units a little louder; within 15 the volume rises to 1 at no distance, and
/// within 10 the pitch to 1.5. The sound is expected to be playing; this never starts it.
class HeartBeatEffect : public engine::Component {
public:
    static constexpr float kInterval = 0.5f;
    static constexpr float kFarVolume = 0.05f;
    static constexpr float kNearVolume = 0.1f;
    static constexpr float kLoudWithin = 15;
    static constexpr float kFastWithin = 10;

    engine::SceneObject* Neighbour = nullptr;
    engine::AudioSource* fastHeartBeat = nullptr;
    float distanceForFastHeartBeat = 20;
    /// Set, the effect stops for good at its next pass.
    bool isDeactive = false;

    void start() override;

    /// The last measured distance to the neighbour.
    float lastDistance() const { return distance_; }

    static void describe(engine::Description<HeartBeatEffect>& d);

private:
    engine::Routine ManagerHeartBeat();
    void apply();

    float distance_ = 0;
};
