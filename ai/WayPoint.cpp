/*
 * Finds a waypoint's arrival volume and switches it on or off. The collider is searched for at
 * each call rather than cached.
 */
#include "ai/WayPoint.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

engine::Collider* WayPoint::volume() const {
    // Only a trigger qualifies, so a solid collider on the same object is never switched by
    // mistake.
    for (engine::Collider* c : object().getComponents<engine::Collider>())
        if (c->isTrigger) return c;
    return nullptr;
}

void WayPoint::setVolumeEnabled(bool enabled) const {
    // A waypoint without a volume is left as it is.
    if (engine::Collider* c = volume()) c->setEnabled(enabled);
}

void WayPoint::describe(engine::Description<WayPoint>& d) {
    d.field("waitTime", &WayPoint::waitTime)
        .field("navAgentSpeedToReach", &WayPoint::navAgentSpeedToReach)
        .field("animationToReach", &WayPoint::animationToReach)
        .field("animationOnReach", &WayPoint::animationOnReach)
        .field("playerDetection", &WayPoint::playerDetection);
}
