/*
 * Lights the torch held by the entering camera's EnableObjectAnimator; the level test is
 * inclusive, so level 8 returns early and level 9 goes on.
 */
#include "world/EnableTorch.h"

#include "core/Constant.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "world/EnableObjectAnimator.h"

void EnableTorch::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::PLAYER_CAM) ||
        Constant::CurrLevel <= kLastLevelWithoutTorch)
        return;
    auto* holder = other.object().getComponent<EnableObjectAnimator>();
    if (holder && holder->Torch) holder->Torch->setActive(true);
}
