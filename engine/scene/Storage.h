#pragma once
#include <memory>

#include "engine/store/KeyValueStore.h"

namespace engine {

/// The key-value store the running game uses. The program opens the real one at start; until
/// then (and in tests) it is a fresh in-memory store.
class Storage {
public:
    static KeyValueStore& current();
    /// Replaces the store in use; the old one is closed.
    static void use(KeyValueStore store);
};

}  // namespace engine
