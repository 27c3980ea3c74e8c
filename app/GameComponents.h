#pragma once
namespace engine {
class Registry;
}

/// Registers every component type the game's content can name: the engine's and the game's.
void registerGameComponents(engine::Registry& registry);
