/*
 * Enables the Animator of another object from its own onEnable; an empty Object or a missing
 * Animator is passed over.
 */
#include "world/EnableAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

void EnableAnimator::onEnable() {
    if (!Object) return;
    if (auto* animator = Object->getComponent<engine::Animator>()) animator->setEnabled(true);
}

void EnableAnimator::describe(engine::Description<EnableAnimator>& d) {
    d.field("Object", &EnableAnimator::Object);
}
