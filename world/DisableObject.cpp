/*
 * Enabling schedules Disable by name, so the object turns itself off after the delay.
 */
#include "world/DisableObject.h"

#include "engine/core/SceneObject.h"

void DisableObject::onEnable() {
    invoke("Disable", time);
}

void DisableObject::Disable() {
    object().setActive(false);
}

void DisableObject::describe(engine::Description<DisableObject>& d) {
    d.field("time", &DisableObject::time);
    d.op("Disable", &DisableObject::Disable);
}
