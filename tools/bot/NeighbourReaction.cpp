/*
 * Stages the reaction in a fixed order: whatever can fail is checked first, then the neighbour's
 * own activity is stopped, and only then is he turned and his animation switched.
 */
#include "tools/bot/NeighbourReaction.h"

#include <cmath>

#include "ai/AlertComponent.h"
#include "ai/EnemyAnimationController.h"
#include "ai/WayPointMovement.h"
#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/data/EnumNames.h"
#include "engine/nav/NavAgent.h"

bool NeighbourReaction::knows(std::string_view state) {
    Enemy_States s;
    return engine::enumFromName(state, s);
}

bool NeighbourReaction::stage(engine::World& world, engine::SceneObject* player,
                              std::string_view stateName) {
    engine::SceneObject* him = world.findWithTag(Constant::TAG::ENEMY);
    auto* animation = him ? him->getComponent<EnemyAnimationController>() : nullptr;
    Enemy_States state;
    // Nothing has been touched up to here, so a false result leaves the world as it was.
    if (!animation || !engine::enumFromName(stateName, state)) return false;
    // Held where he stands, so only the reaction moves him.
    if (auto* patrol = him->getComponent<WayPointMovement>()) {
        patrol->stopAllRoutines();
        patrol->cancelInvoke();
        patrol->setEnabled(false);
    }
    if (auto* scan = him->getComponent<AlertComponent>()) scan->StopLookingForTarget();
    if (auto* agent = him->getComponent<engine::NavAgent>()) agent->resetPath();
    if (player) {
        const engine::Vec3 to = player->transform().position() - him->transform().position();
        // The yaw is measured from +z towards +x: a player straight along +x gives 90, one along
        // +z gives 0. The height difference is left out, so he stays upright.
        const float yaw = std::atan2(to.x, to.z) * 180 / 3.14159265f;
        him->transform().setEulerAngles({0, yaw, 0});
    }
    animation->ChangeAnimationState(state);
    return true;
}
