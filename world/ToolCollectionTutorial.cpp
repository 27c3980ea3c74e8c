/*
 * Wraps a pick-up in a lesson: enabling logs the start and freezes the controls, and the tap runs
 * the whole ToolCollection handling before the lesson is closed and the controls are released.
 */
#include "world/ToolCollectionTutorial.h"

#include "core/Constant.h"
#include "engine/core/World.h"
#include "player/HintManager.h"
#include "world/TutorialFreeze.h"

void ToolCollectionTutorial::onEnable() {
    Constant::LogDesignEvent(world(), "Level1:Tutorial:Collection:Start");
    // With no mObject the controls still freeze; only the turn of the view is left out.
    tutorial_freeze::freezeFacing(world(), mObject);
}

void ToolCollectionTutorial::onInteraction() {
    ToolCollection::onInteraction();
    Constant::LogDesignEvent(world(), "Level1:Tutorial:Collection:End");
    // Looked up in the world, so this advance does not depend on mHint being set.
    if (auto* hints = world().findObjectOfType<HintManager>()) hints->UpdateHint();
    if (tutorialCanvas) tutorialCanvas->setActive(false);
    tutorial_freeze::release(world());
}

void ToolCollectionTutorial::describe(engine::Description<ToolCollectionTutorial>& d) {
    d.base<ToolCollection>().field("tutorialCanvas", &ToolCollectionTutorial::tutorialCanvas);
}
