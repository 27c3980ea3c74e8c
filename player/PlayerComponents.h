#pragma once
namespace engine {
class Registry;
}

/// Registers the player-side components (hints).
void registerPlayerComponents(engine::Registry& registry);
