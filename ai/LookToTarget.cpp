/*
 * Turns its object toward a target in lateUpdate, and leaves it alone without one.
 */
#include "ai/LookToTarget.h"

#include "engine/core/SceneObject.h"

void LookToTarget::lateUpdate() {
    if (target) transform().lookAt(target->position(), engine::kUp);
}

void LookToTarget::describe(engine::Description<LookToTarget>& d) {
    d.field("target", &LookToTarget::target);
}
