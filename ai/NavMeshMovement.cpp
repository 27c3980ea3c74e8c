/*
 * Gives an agent one destination on enabling. The target's position is read at that moment, so
 * later moves of the target are not followed.
 */
#include "ai/NavMeshMovement.h"

#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"

void NavMeshMovement::onEnable() {
    if (navMeshAgent && target) navMeshAgent->setDestination(target->position());
}

void NavMeshMovement::describe(engine::Description<NavMeshMovement>& d) {
    d.field("navMeshAgent", &NavMeshMovement::navMeshAgent)
        .field("target", &NavMeshMovement::target);
}
