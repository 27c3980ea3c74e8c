/*
 * Stages a scripted moment in two steps. Enabling shows the hint and turns the view; the player's
 * entry into the volume then hides the hint, takes his controls, turns the view again and places
 * the neighbour. Each reference is checked on its own, so a missing one skips only its own step.
 */
#include "ai/RedirectOn.h"

#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "player/HUD.h"

void RedirectOn::onEnable() {
    if (handUI) handUI->setActive(true);
    turnPlayerView(Point);
}

void RedirectOn::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::PLAYER)) return;
    if (handUI) handUI->setActive(false);
    if (targetObj) targetObj->setActive(true);
    if (engine::SceneObject* h = world().findWithTag(Constant::TAG::HUD))
        if (auto* hud = h->getComponent<HUD>()) hud->disableCountrols();
    turnPlayerView(GiftBox);
    if (engine::SceneObject* him = world().findWithTag(Constant::TAG::ENEMY)) {
        if (targetObj) him->transform().setPosition(targetObj->transform().position());
        // Enabled after the move, so an agent that was off starts from the new place.
        if (auto* agent = him->getComponent<engine::NavAgent>()) agent->setEnabled(true);
    }
    object().setActive(false);
}

void RedirectOn::turnPlayerView(const engine::SceneObject* target) const {
    engine::SceneObject* cam = world().findWithTag(Constant::TAG::PLAYER_CAM);
    if (!cam || !target) return;
    const engine::Vec3 to = target->transform().position() - cam->transform().position();
    // Closer than 0.0001 units (squared: 1e-8) there is no usable direction to turn toward, so the
    // view stays as it is.
    if (glm::dot(to, to) < 1e-8f) return;
    engine::Tween::rotate(cam->transform(), engine::eulerFromQuat(engine::lookRotation(to)), 1)
        .ease(engine::Ease::OutExpo)
        .space(engine::TweenSpace::World);
}

void RedirectOn::describe(engine::Description<RedirectOn>& d) {
    d.field("handUI", &RedirectOn::handUI)
        .field("targetObj", &RedirectOn::targetObj)
        .field("Point", &RedirectOn::Point)
        .field("GiftBox", &RedirectOn::GiftBox);
}
