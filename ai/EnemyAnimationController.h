#pragma once
#include "ai/Enemy_States.h"
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Animator;
}

/// The neighbour's one animation switch: writes a state to the animator's "Anim" parameter, or
/// fires "Attack". Turns to running when the alert is raised, while it is enabled.
class EnemyAnimationController : public engine::Component {
public:
    engine::Animator* animatorController = nullptr;
    /// The last state written to "Anim".
    Enemy_States Curr_State = Enemy_States::IDLE;

    /// Wakes the neighbour's skin first (on the object tagged "Alert", when there is one).
    void ChangeAnimationState(Enemy_States newState);
    void OnAlert();

    void onEnable() override;
    void onDisable() override;

    static void describe(engine::Description<EnemyAnimationController>& d);
};
