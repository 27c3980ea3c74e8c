#pragma once
namespace engine {
class Registry;
}

/// Registers the application-side components (sound effects and ambience).
void registerAppComponents(engine::Registry& registry);
