#pragma once
#include "ai/Enemy_States.h"
#include "ai/Enemy_States_Detection.h"
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Collider;
}

/// A stop of the neighbour's route. Its object sits at the stop, faces the way he faces while
/// he stays, is tagged "WayPoint" and carries the trigger volume (a box) that marks arrival.
class WayPoint : public engine::Component {
public:
    float waitTime = 0;
    float navAgentSpeedToReach = 0;
    Enemy_States animationToReach = Enemy_States::Walk;
    Enemy_States animationOnReach = Enemy_States::IDLE;
    Enemy_States_Detection playerDetection = Enemy_States_Detection::detect;

    /// The arrival volume on this object, or null when the scene gave it none.
    engine::Collider* volume() const;
    /// Arms (or disarms) the arrival volume.
    void setVolumeEnabled(bool enabled) const;

    static void describe(engine::Description<WayPoint>& d);
};
