#pragma once
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

/// A radar lesson's volume: the player walking in switches its object off (and the radar point
/// it carries with it); anything walking out lets time run again.
class RadarTutorial : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};
