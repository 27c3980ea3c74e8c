/*
 * Filters entry by the player tag but exit by nothing, so whatever leaves sets the time scale to
 * 1.
 */
#include "player/RadarTutorial.h"

#include "core/Constant.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

void RadarTutorial::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag(Constant::TAG::PLAYER)) object().setActive(false);
}

void RadarTutorial::onTriggerExit(engine::Collider&) {
    world().time().setTimeScale(1);
}
