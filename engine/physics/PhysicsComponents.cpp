/*
 * Hands the physics component types to the registry in one call, each with a string spelled like
 * its class; add takes the type as a template argument, so the concrete headers are needed here.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/data/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void registerPhysicsComponents(Registry& registry) {
    registry.add<Collider>("Collider");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<RigidBody>("RigidBody");
    registry.add<CharacterMover>("CharacterMover");
}

}  // namespace engine
