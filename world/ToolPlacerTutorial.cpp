#include "world/ToolPlacerTutorial.h"

#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "player/HintManager.h"
#include "world/TutorialFreeze.h"

void ToolPlacerTutorial::onTriggerEnter(engine::Collider& other) {
    ToolPlacer::onTriggerEnter(other);
    // Only the placer's half filters by tag: whatever moves in first starts the lesson, and the
    // sphere going off keeps it from starting twice. The house's own static volumes (the
    // ambience switch over the whole house) overlap the sphere from the moment it comes on;
    // they enter nothing.
    if (other.isStatic()) return;
    if (!EventPlaced_) {
        Constant::LogDesignEvent(world(), "Level1:Tutorial:Placing:Start");
        EventPlaced_ = true;
    }
    if (auto* hints = world().findObjectOfType<HintManager>()) hints->UpdateHint();
    if (tutorialCanvas) tutorialCanvas->setActive(true);
    tutorial_freeze::freezeFacing(world(), mObject);
    if (auto* sphere = object().getComponent<engine::SphereCollider>()) sphere->setEnabled(false);
}

void ToolPlacerTutorial::onInteraction() {
    ToolPlacer::onInteraction();
    Constant::LogDesignEvent(world(), "Level1:Tutorial:Placing:End");
    if (auto* hints = world().findObjectOfType<HintManager>()) hints->UpdateHint();
    if (tutorialCanvas) tutorialCanvas->setActive(false);
    tutorial_freeze::release(world());
}

void ToolPlacerTutorial::describe(engine::Description<ToolPlacerTutorial>& d) {
    d.base<ToolPlacer>().field("tutorialCanvas", &ToolPlacerTutorial::tutorialCanvas);
}
