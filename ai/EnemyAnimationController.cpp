/*
 * Turns a requested state into animator input, waking the neighbour's skin on the way. Other
 * components call ChangeAnimationState directly, while the raised alert arrives through the
 * controller's static OnAlert event and becomes the Run state.
 */
#include "ai/EnemyAnimationController.h"

#include "ai/NeighbourController.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

void EnemyAnimationController::ChangeAnimationState(Enemy_States newState) {
    // The skin component lives with the prank events; it is reached by its operation name so
    // the neighbour works in levels whose "Alert" object carries none.
    if (engine::SceneObject* skin = world().findWithTag("Alert")) {
        // Destroyed components can still be in the list, so they are skipped; the first live one
        // offering the operation is called and the search ends there.
        for (const auto& c : skin->components())
            if (!c->destroyed() && c->type().findOperation("ChangeTextureToAwake")) {
                c->call("ChangeTextureToAwake");
                break;
            }
    }
    if (!animatorController) return;
    // Attack returns before Curr_State is touched: after Run (4), an attack fires the trigger
    // while both Curr_State and "Anim" stay at 4.
    if (newState == Enemy_States::Attack) {
        animatorController->setTrigger("Attack");
        return;
    }
    Curr_State = newState;
    animatorController->setInteger("Anim", static_cast<int>(newState));
}

void EnemyAnimationController::OnAlert() {
    ChangeAnimationState(Enemy_States::Run);
}

void EnemyAnimationController::onEnable() {
    // The event is static and shared, so this subscription has to be paired with the one removed
    // in onDisable; otherwise a disabled component would still react.
    NeighbourController::OnAlert.subscribe(this, &EnemyAnimationController::OnAlert);
}

void EnemyAnimationController::onDisable() {
    NeighbourController::OnAlert.unsubscribe(this, &EnemyAnimationController::OnAlert);
}

void EnemyAnimationController::describe(engine::Description<EnemyAnimationController>& d) {
    d.field("animatorController", &EnemyAnimationController::animatorController)
        .field("Curr_State", &EnemyAnimationController::Curr_State)
        .op("ChangeAnimationState", &EnemyAnimationController::ChangeAnimationState)
        .op("OnAlert", &EnemyAnimationController::OnAlert);
}
