#pragma once
namespace engine {
class Registry;
}

/// Registers the level-setup components (level data, spawner).
void registerCoreComponents(engine::Registry& registry);
