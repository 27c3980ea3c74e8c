#include "ai/RatAnimController.h"

#include "core/Constant.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"

void RatAnimController::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& rat = other.object();
    if (!rat.compareTag(Constant::TAG::RAT)) return;
    if (auto* animator = rat.getComponent<engine::Animator>()) animator->setInteger("State", 0);
    // The animation stops, so must his agent: the rat stays where it is.
    if (auto* agent = rat.getComponent<engine::NavAgent>()) agent->resetPath();
}

void RatAnimController::describe(engine::Description<RatAnimController>& /*d*/) {}
