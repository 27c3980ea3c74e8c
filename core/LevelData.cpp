/*
 * Lists LevelData's fields for its description, each under a string equal to the member's own
 * spelling, mixed as that is (NeighbourStartPosition, NeighborWaitBefore1stMove).
 */
#include "core/LevelData.h"

void LevelData::describe(engine::Description<LevelData>& d) {
    d.field("PlayerStartPosition", &LevelData::PlayerStartPosition)
        .field("NeighbourStartPosition", &LevelData::NeighbourStartPosition)
        .field("NeighborWaitBefore1stMove", &LevelData::NeighborWaitBefore1stMove)
        .field("LoopMovement", &LevelData::LoopMovement)
        .field("levelWayPoints", &LevelData::levelWayPoints)
        .field("Hints", &LevelData::Hints);
}
