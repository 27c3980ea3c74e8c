#include "ai/WayPoint.h"

void WayPoint::describe(engine::Description<WayPoint>& d) {
    d.field("waitTime", &WayPoint::waitTime)
        .field("navAgentSpeedToReach", &WayPoint::navAgentSpeedToReach);
}
