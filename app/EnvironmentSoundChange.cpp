/*
 * Turns the player's trigger enter and exit into one inside flag, from which setInside switches
 * the two ambience objects in opposite directions.
 */
#include "app/EnvironmentSoundChange.h"

#include "core/Constant.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

void EnvironmentSoundChange::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag(Constant::TAG::PLAYER)) setInside(true);
}

void EnvironmentSoundChange::onTriggerExit(engine::Collider& other) {
    if (other.object().compareTag(Constant::TAG::PLAYER)) setInside(false);
}

// Whole objects are switched, so whatever else sits on them goes along. Either sound may be left
// unset; the other still switches.
void EnvironmentSoundChange::setInside(bool inside) {
    if (exteriorSound) exteriorSound->object().setActive(!inside);
    if (interiorSound) interiorSound->object().setActive(inside);
}

void EnvironmentSoundChange::describe(engine::Description<EnvironmentSoundChange>& d) {
    d.field("exteriorSound", &EnvironmentSoundChange::exteriorSound)
        .field("interiorSound", &EnvironmentSoundChange::interiorSound);
}
