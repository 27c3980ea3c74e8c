/*
 * Runs the pick-up cycle of one object: entering the trigger binds the button, a tap starts the
 * delayed calls and the lifting routine, and leaving the trigger unbinds. start() has to run
 * first, since it finds the HUD, hint, inventory and sound objects that the later steps use. A
 * step whose object was not found is skipped. The marker, lift and level-win delays all count from
 * the tap, not from one another.
 */
#include "world/Interactable.h"

#include "app/SoundManager.h"
#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "player/GameManager.h"
#include "player/HUD.h"
#include "player/HintManager.h"

namespace {
constexpr float kLiftHeight = 0.5f;
constexpr float kLiftTime = 0.5f;
}  // namespace

void Interactable::start() {
    engine::SceneObject* hud = world().findWithTag(Constant::TAG::HUD);
    mHud = hud ? hud->getComponent<HUD>() : nullptr;
    mHint = world().findObjectOfType<HintManager>();
    gameManager = world().findObjectOfType<GameManager>();
    soundObject = world().findObjectOfType<SoundManager>();
    // A button already set on the component wins over the HUD's. With neither, the pointer stays
    // null and button() returns null, so binding does nothing.
    if (!interactionBtn && mHud) interactionBtn = mHud->interactionBtn;
}

engine::Button* Interactable::button() const {
    return interactionBtn ? interactionBtn->getComponent<engine::Button>() : nullptr;
}

void Interactable::bindButton() {
    if (interactionBtn) interactionBtn->setActive(true);
    // A member pointer to the virtual slot: the click reaches the most-derived override.
    if (auto* b = button()) b->addClickListener(this, &Interactable::onInteraction);
}

// The listener pair must be the same object and method that bindButton added, or the button would
// go on calling this object after the camera has left.
void Interactable::unbindButton() {
    if (interactionBtn) interactionBtn->setActive(false);
    if (auto* b = button()) b->removeClickListener(this, &Interactable::onInteraction);
}

void Interactable::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::PLAYER_CAM)) return;
    playerCam_ = &other.object();
    bindButton();
}

void Interactable::onTriggerExit(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::PLAYER_CAM)) return;
    unbindButton();
}

// In level 3, id 12 with "Collected" gives "Level3:Tool12:Collected".
std::string Interactable::toolEvent(int32_t id, const char* what) {
    return "Level" + std::to_string(Constant::CurrLevel) + ":Tool" + std::to_string(id) + ":" +
           what;
}

// Hides the button at once but leaves the listener bound; unbinding is left to onTriggerExit.
void Interactable::onInteraction() {
    if (interactionBtn) interactionBtn->setActive(false);
    // These calls go by name, and the strings are the ones registered in describe(), so a renamed
    // method needs both places changed.
    invoke("DisableCurrentParticle", disableCurrentParticleTime);
    invoke("EnableTargetParticleSystem", EnableTargetParticleTime);
    if (IsKey && gameManager) gameManager->AddKeyToInventory(ObjectID);
    startRoutine(CollectObject(mObject, mObjectInteractionTime), "CollectObject");
    if (ShouldLogEvent) {
        // Every other interaction logs: the first, third, fifth...
        if (Islogged_) {
            Islogged_ = false;
        } else {
            Constant::LogDesignEvent(world(), toolEvent(ObjectID, "Collected"));
            Islogged_ = true;
        }
    }
    if (ShouldUpdateHint && mHint) mHint->UpdateHint();
    // The delay is scheduled on the HUD component, which owns ShowLevelWin, and not on this
    // object.
    if (showLevelComplete && mHud) mHud->invoke("ShowLevelWin", levelCompleteTime);
}

// With a delay of 1 s the collider goes off at 1 s, the lift lasts until 1.5 s, and then the
// object disappears with the click.
engine::Routine Interactable::CollectObject(engine::SceneObject* collectObj, float delay) {
    co_await wait(delay);
    // Comes before the null test, so the collider is switched off even when there is no object to
    // lift.
    if (objCol) objCol->setEnabled(false);
    if (!collectObj) co_return;
    engine::Transform& t = collectObj->transform();
    // The goal is worked out from the height after the delay: an object at y 1.0 by then rises to
    // 1.5.
    engine::Tween::moveY(t, t.position().y + kLiftHeight, kLiftTime);
    // Waits exactly as long as the tween runs; hiding the object sooner would cut the lift short.
    co_await wait(kLiftTime);
    collectObj->setActive(false);
    if (soundObject) soundObject->PlaySound(SoundManager::SoundEfect::CLICK);
}

void Interactable::DisableCurrentParticle() {
    if (CurrentParticle) CurrentParticle->setActive(false);
}

void Interactable::EnableTargetParticleSystem() {
    if (targetParticle) targetParticle->setActive(true);
}

// The pointers that start() looks up are left out here, as they are found at run time and not
// configured.
void Interactable::describe(engine::Description<Interactable>& d) {
    d.field("ObjectID", &Interactable::ObjectID)
        .field("showLevelComplete", &Interactable::showLevelComplete)
        .field("ShouldUpdateHint", &Interactable::ShouldUpdateHint)
        .field("IsKey", &Interactable::IsKey)
        .field("objCol", &Interactable::objCol)
        .field("interactionBtn", &Interactable::interactionBtn)
        .field("mObject", &Interactable::mObject)
        .field("CurrentParticle", &Interactable::CurrentParticle)
        .field("targetParticle", &Interactable::targetParticle)
        .field("mObjectInteractionTime", &Interactable::mObjectInteractionTime)
        .field("disableCurrentParticleTime", &Interactable::disableCurrentParticleTime)
        .field("EnableTargetParticleTime", &Interactable::EnableTargetParticleTime)
        .field("levelCompleteTime", &Interactable::levelCompleteTime)
        .field("ShouldLogEvent", &Interactable::ShouldLogEvent)
        .op("onInteraction", &Interactable::onInteraction)
        .op("DisableCurrentParticle", &Interactable::DisableCurrentParticle)
        .op("EnableTargetParticleSystem", &Interactable::EnableTargetParticleSystem);
}
