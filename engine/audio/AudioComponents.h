#pragma once

namespace engine {

class Registry;

/// Registers AudioSource and AudioListener under their type names.
void registerAudioComponents(Registry& registry);

}  // namespace engine
