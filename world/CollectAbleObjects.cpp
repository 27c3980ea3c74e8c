/*
 * Sets the shared Constant::FinishLevel to false when a key enters the trigger.
 */
#include "world/CollectAbleObjects.h"

#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "player/HUD.h"

namespace {
const std::string kKeyTag = "key";
}

void CollectAbleObjects::start() {
    // Either lookup can fail, with no tagged object or no HUD on it; mHud_ is then null.
    engine::SceneObject* hud = world().findWithTag(Constant::TAG::HUD);
    mHud_ = hud ? hud->getComponent<HUD>() : nullptr;
}

void CollectAbleObjects::onTriggerEnter(engine::Collider& other) {
    // The flag is not a member, so the change outlasts this component.
    if (other.object().compareTag(kKeyTag)) Constant::FinishLevel = false;
}

bool CollectAbleObjects::RayCastObject(const engine::Transform*, const engine::Transform*,
                                       const std::string&) const {
    return true;
}

void CollectAbleObjects::describe(engine::Description<CollectAbleObjects>&) {}
