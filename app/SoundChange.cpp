/*
 * Stops one sound and plays another when the player enters, then switches its own object off, so
 * the change happens once unless something turns the object on again.
 */
#include "app/SoundChange.h"

#include "core/Constant.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

void SoundChange::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::PLAYER)) return;
    if (nightSound) nightSound->stop();
    if (exitCollider) exitCollider->setActive(true);
    // Played at a point by the audio system, not by a source on this object, which is switched off
    // next.
    world().system<engine::AudioSystem>().playClipAtPoint(internalSound, transform().position());
    object().setActive(false);
}

void SoundChange::onTriggerExit(engine::Collider& /*other*/) {
    world().time().setTimeScale(1);
}

void SoundChange::describe(engine::Description<SoundChange>& d) {
    d.field("nightSound", &SoundChange::nightSound)
        .field("internalSound", &SoundChange::internalSound)
        .field("exitCollider", &SoundChange::exitCollider);
}
