#pragma once
#include "engine/core/SystemList.h"

namespace engine {

/// Every system of a game world, in frame order: input and platform services first, then
/// physics, navigation, animation, tweens, audio, rendering, and scene changes last. The one
/// place a system is added to the game's worlds.
SystemList frameSystems();

}  // namespace engine
