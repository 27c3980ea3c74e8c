#pragma once
namespace engine {
class Registry;
}

/// Registers the neighbour's components (patrol, waypoints).
void registerAiComponents(engine::Registry& registry);
