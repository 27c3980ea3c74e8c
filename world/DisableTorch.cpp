/*
 * Finds the torch through the EnableObjectAnimator on the entering camera, so the volume holds no
 * reference; without either, nothing happens.
 */
#include "world/DisableTorch.h"

#include "core/Constant.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "world/EnableObjectAnimator.h"

void DisableTorch::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag(Constant::TAG::PLAYER_CAM)) return;
    auto* holder = other.object().getComponent<EnableObjectAnimator>();
    if (holder && holder->Torch) holder->Torch->setActive(false);
}
