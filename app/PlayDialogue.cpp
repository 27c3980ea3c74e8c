/*
 * Filters trigger entries by the camera's tag and a once flag, then passes the clip to the
 * HintManager of the tagged hint object.
 */
#include "app/PlayDialogue.h"

#include "core/Constant.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "player/HintManager.h"

void PlayDialogue::onTriggerEnter(engine::Collider& other) {
    if (once || !other.object().compareTag(Constant::TAG::PLAYER_CAM)) return;
    if (engine::SceneObject* hint = world().findWithTag(Constant::TAG::HINT))
        if (auto* hints = hint->getComponent<HintManager>()) hints->PlayDialogue(clip);
    // Set even when no hint manager was found, so that entry is used up too.
    once = true;
}

void PlayDialogue::describe(engine::Description<PlayDialogue>& d) {
    d.field("clip", &PlayDialogue::clip);
}
