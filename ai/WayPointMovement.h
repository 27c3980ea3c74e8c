#pragma once
#include <vector>

#include "ai/WayPoint.h"
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Walks the neighbour along his route of waypoints.
class WayPointMovement : public engine::Component {
public:
    std::vector<WayPoint*> wayPointsData;
    int nextLocation = -1;
    bool isLoop = false;
    bool isDeactive = false;
    bool isCamera = false;
    static inline bool getReady = false;

    /// Takes the route and the loop flag, then waits `startDelay` seconds before the first walk.
    void Init(std::vector<WayPoint*> pWayPointsData, float startDelay, bool pIsloop);
    engine::Routine Move(float waitTime);
    void MoveToNextPosition();
    void Deactivate() { isDeactive = true; }

    static void describe(engine::Description<WayPointMovement>& d);
};
