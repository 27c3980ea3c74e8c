/*
 * Closes the swipe step in a single pass on first sight and hands over to `Target`; the references
 * it uses may each be null, and then just that part is skipped.
 */
#include "player/RotateTutorial.h"

#include "core/Constant.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "player/HintManager.h"

void RotateTutorial::onBecameVisible() {
    // The parent going off ends the step; the flag covers an object placed without one.
    if (done_) return;
    done_ = true;
    if (auto* hints = world().findObjectOfType<HintManager>()) hints->UpdateHint();
    if (rotateTutorialUI) rotateTutorialUI->setActive(false);
    if (Target) Target->setActive(true);
    Constant::LogDesignEvent(world(), "Level1:Tutorial:SwipeOnScreen:End");
    // Left to the end, because this object sits under the parent being switched off.
    if (engine::SceneObject* parent = object().parent()) parent->setActive(false);
}

void RotateTutorial::describe(engine::Description<RotateTutorial>& d) {
    d.field("Target", &RotateTutorial::Target)
        .field("rotateTutorialUI", &RotateTutorial::rotateTutorialUI);
}
