#pragma once
namespace engine {
class Registry;
}

/// Registers the neighbour's components: patrol, vision, chase, animation switch, cues.
void registerAiComponents(engine::Registry& registry);
