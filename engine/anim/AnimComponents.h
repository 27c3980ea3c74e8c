#pragma once

namespace engine {

class Registry;

/// Registers the animation component types (Animator) with their fields and validators.
void registerAnimComponents(Registry& registry);

}  // namespace engine
