/*
 * Switches the sound from indoors to outdoors as the player leaves, then disarms itself until the
 * entrance volume arms it again.
 */
#include "ai/ExitCollider.h"

#include "core/Constant.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

void ExitCollider::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::PLAYER)) return;
    if (internalSound) internalSound->stop();
    if (entranceCollider) entranceCollider->setActive(true);
    // The clip is handed to the audio system with a position instead of being played by a source
    // on this object, which is switched off next.
    world().system<engine::AudioSystem>().playClipAtPoint(exitSound, transform().position());
    object().setActive(false);
}

void ExitCollider::onTriggerExit(engine::Collider& /*other*/) {
    // The time scale belongs to the whole world; 1 ends any slow motion set by the chase.
    world().time().setTimeScale(1);
}

void ExitCollider::describe(engine::Description<ExitCollider>& d) {
    d.field("internalSound", &ExitCollider::internalSound)
        .field("exitSound", &ExitCollider::exitSound)
        .field("entranceCollider", &ExitCollider::entranceCollider);
}
