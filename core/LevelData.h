#pragma once
#include <string>
#include <vector>

#include "ai/WayPoint.h"
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Sits on the root of each level template: where the neighbour and the player start, the
/// neighbour's route and the level's hints. Marks and waypoints are children of the template,
/// so in a built copy they are the copy's own.
class LevelData : public engine::Component {
public:
    engine::Transform* PlayerStartPosition = nullptr;
    engine::Transform* NeighbourStartPosition = nullptr;
    float NeighborWaitBefore1stMove = 0;
    bool LoopMovement = false;
    std::vector<WayPoint*> levelWayPoints;
    std::vector<std::string> Hints;

    static void describe(engine::Description<LevelData>& d);
};
