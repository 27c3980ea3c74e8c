#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// A stop of the neighbour's route: where he goes, how fast, and how long he stays.
class WayPoint : public engine::Component {
public:
    float waitTime = 0;
    float navAgentSpeedToReach = 0;

    static void describe(engine::Description<WayPoint>& d);
};
