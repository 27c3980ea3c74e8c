#pragma once

namespace engine {

class Registry;

/// Registers Collider (the shared base), BoxCollider, SphereCollider, CapsuleCollider,
/// RigidBody and CharacterMover under their type names.
void registerPhysicsComponents(Registry& registry);

}  // namespace engine
