/*
 * Turns the neighbour's arrival into two delayed calls, one for his line and one for the win.
 */
#include "ai/LevelEnd.h"

#include "core/Constant.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "player/HUD.h"

void LevelEnd::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::ENEMY)) return;
    if (objectToHide) objectToHide->setActive(false);
    // Both delays count from the entry, not from each other: with a Dialogue_Delay of 4 and a time
    // of 15, the line plays at 4 s and the win comes at 15 s.
    invoke("PlayDialogue", Dialogue_Delay);
    invoke("Finish", time);
}

void LevelEnd::PlayDialogue() {
    // Guards the line only; Finish does not consult it.
    if (once) return;
    if (dialogue) dialogue->play();
    once = true;
}

void LevelEnd::Finish() {
    if (engine::SceneObject* hud = world().findWithTag(Constant::TAG::HUD))
        if (auto* h = hud->getComponent<HUD>()) h->ShowLevelWin();
}

void LevelEnd::describe(engine::Description<LevelEnd>& d) {
    d.field("objectToHide", &LevelEnd::objectToHide)
        .field("time", &LevelEnd::time)
        .field("dialogue", &LevelEnd::dialogue)
        .field("Dialogue_Delay", &LevelEnd::Dialogue_Delay)
        .op("PlayDialogue", &LevelEnd::PlayDialogue)
        .op("Finish", &LevelEnd::Finish);
}
