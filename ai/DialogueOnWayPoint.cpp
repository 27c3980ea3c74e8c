/*
 * Schedules a spoken line when the neighbour enters the volume.
 */
#include "ai/DialogueOnWayPoint.h"

#include "core/Constant.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

void DialogueOnWayPoint::onTriggerEnter(engine::Collider& other) {
    // The delayed call goes by operation name, so this string must match the one given to op() in
    // describe. Colliders without the enemy tag schedule nothing.
    if (other.object().compareTag(Constant::TAG::ENEMY)) invoke("PlaySound", TimeToStart);
}

void DialogueOnWayPoint::PlaySound() {
    if (Dialogue) Dialogue->play();
}

void DialogueOnWayPoint::describe(engine::Description<DialogueOnWayPoint>& d) {
    d.field("Dialogue", &DialogueOnWayPoint::Dialogue)
        .field("TimeToStart", &DialogueOnWayPoint::TimeToStart)
        .op("PlaySound", &DialogueOnWayPoint::PlaySound);
}
