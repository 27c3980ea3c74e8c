#include "ai/WayPointMovement.h"

void WayPointMovement::Init(std::vector<WayPoint*> pWayPointsData, float startDelay, bool pIsloop) {
    isLoop = pIsloop;
    wayPointsData = std::move(pWayPointsData);
    startRoutine(Move(startDelay), "Move");
}

engine::Routine WayPointMovement::Move(float waitTime) {
    co_await wait(waitTime);
    if (!isDeactive) MoveToNextPosition();
}

void WayPointMovement::MoveToNextPosition() {
    if (wayPointsData.empty()) return;
    const int last = static_cast<int>(wayPointsData.size()) - 1;
    if (nextLocation >= last) {
        if (!isLoop || isCamera) return;
        nextLocation = 0;
    } else {
        ++nextLocation;
    }
}

void WayPointMovement::describe(engine::Description<WayPointMovement>& d) {
    d.field("wayPointsData", &WayPointMovement::wayPointsData)
        .field("isCamera", &WayPointMovement::isCamera)
        .op("MoveToNextPosition", &WayPointMovement::MoveToNextPosition)
        .op("Deactivate", &WayPointMovement::Deactivate)
        .routine("Move", &WayPointMovement::Move);
}
