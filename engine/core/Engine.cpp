/*
 * Builds and tears down the state that worlds share, creating the key-value store on first use.
 */
#include "engine/core/Engine.h"

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

Engine::Engine(SystemList systems)
    : systems_(std::move(systems)),
      contentWorld_(std::make_unique<World>(World::ContentOnly{}, *this)) {}

Engine::~Engine() {
    // Assets go first, while the store and the content world, destroyed later as members, still
    // exist.
    assets_.clear();
}

KeyValueStore& Engine::store() {
    if (!store_) store_ = std::make_unique<KeyValueStore>(KeyValueStore::openInMemory());
    return *store_;
}

void Engine::useStore(KeyValueStore store) {
    store_ = std::make_unique<KeyValueStore>(std::move(store));
}

}  // namespace engine
