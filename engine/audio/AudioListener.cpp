/*
 * Keeps the listener known to the world's AudioSystem while enabled; removal tolerates a world
 * without that system.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

void AudioListener::onEnable() {
    world().system<AudioSystem>().addListener(*this);
}

void AudioListener::onDisable() {
    if (auto* s = world().findSystem<AudioSystem>()) s->removeListener(*this);
}

}  // namespace engine
