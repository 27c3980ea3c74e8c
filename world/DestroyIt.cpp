/*
 * Deactivates its own object when the camera enters, so it can be switched on again.
 */
#include "world/DestroyIt.h"

#include "core/Constant.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

void DestroyIt::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag(Constant::TAG::PLAYER_CAM)) object().setActive(false);
}
