/*
 * Switches a lesson's objects on when the player's camera enters, skipping empty entries, and its
 * own object off last, once the whole list is done.
 */
#include "world/TutorialZone.h"

#include "core/Constant.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

void TutorialZone::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::PLAYER_CAM)) return;
    for (engine::SceneObject* o : ObjectToEnable)
        if (o) o->setActive(true);
    object().setActive(false);
}

void TutorialZone::describe(engine::Description<TutorialZone>& d) {
    d.field("ObjectToEnable", &TutorialZone::ObjectToEnable);
}
