/*
 * Registers SkateFallEvent as an op, which enables the Animator on its own object, or does nothing
 * without one.
 */
#include "world/EnableThings.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

void EnableThings::SkateFallEvent() {
    if (auto* animator = object().getComponent<engine::Animator>()) animator->setEnabled(true);
}

void EnableThings::describe(engine::Description<EnableThings>& d) {
    d.op("SkateFallEvent", &EnableThings::SkateFallEvent);
}
