/*
 * Runs both halves of the walk lesson, choosing the half by the name of the trigger object. start
 * sets both look speeds to 0; hideForward later gives back the horizontal one and sets the walking
 * speed to 0, taking the player from walking only to turning only. Vertical look and walking speed
 * are not restored here.
 */
#include "player/MoveForwardTutorial.h"

#include "core/Constant.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "player/CameraFollowExample.h"
#include "player/Controller3DExample.h"
#include "player/HintManager.h"

void MoveForwardTutorial::start() {
    if (auto* look = world().findObjectOfType<CameraFollowExample>()) {
        look->HorizontalRotationSpeed = 0;
        look->VerticalRotationSpeed = 0;
    }
}

void MoveForwardTutorial::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::PLAYER)) return;
    // The names are compared exactly, so renaming either scene object stops its half of the
    // lesson.
    if (object().name() == "ShowForwardTutorial")
        showForward();
    else if (object().name() == "HideForwardTutorial")
        hideForward();
}

void MoveForwardTutorial::showForward() {
    if (moveforwardTutorialUI) moveforwardTutorialUI->setActive(true);
    Constant::LogDesignEvent(world(), "Level1:Tutorial:MoveForward:Start");
    disableOwnCollider();
}

void MoveForwardTutorial::hideForward() {
    Constant::LogDesignEvent(world(), "Level1:Tutorial:MoveForward:End");
    Constant::LogDesignEvent(world(), "Level1:Tutorial:SwipeOnScreen:Start");
    // UpdateHint advances the shared hint counter, so a second run would skip a hint; switching
    // the collider off below prevents that.
    if (auto* hints = world().findObjectOfType<HintManager>()) hints->UpdateHint();
    if (moveforwardTutorialUI) moveforwardTutorialUI->setActive(false);
    disableOwnCollider();
    if (rotateTutorial) rotateTutorial->setActive(true);
    if (rotateTutorialUI) rotateTutorialUI->setActive(true);
    // Checked first because the zone may have no children.
    if (object().childCount() > 0) object().child(0).setActive(false);
    if (auto* look = world().findObjectOfType<CameraFollowExample>()) {
        look->VerticalRotationSpeed = 0;
        look->HorizontalRotationSpeed = kSwipeLook;
    }
    if (auto* movement = world().findObjectOfType<Controller3DExample>())
        movement->movementSpeed = 0;
}

void MoveForwardTutorial::disableOwnCollider() {
    if (auto* collider = object().getComponent<engine::Collider>()) collider->setEnabled(false);
}

void MoveForwardTutorial::describe(engine::Description<MoveForwardTutorial>& d) {
    d.field("moveforwardTutorialUI", &MoveForwardTutorial::moveforwardTutorialUI)
        .field("rotateTutorialUI", &MoveForwardTutorial::rotateTutorialUI)
        .field("rotateTutorial", &MoveForwardTutorial::rotateTutorial);
}
