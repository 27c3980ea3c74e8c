#pragma once
namespace engine {
class Registry;
}

/// Registers the components of the house the player acts on: interactables, doors, keys and
/// containers.
void registerWorldComponents(engine::Registry& registry);
