/*
 * Keeps one store for the whole process: current() creates an in-memory one on first use, and
 * use() replaces it, which invalidates references handed out before.
 */
#include "engine/scene/Storage.h"

namespace engine {

namespace {
std::unique_ptr<KeyValueStore>& slot() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
}  // namespace

KeyValueStore& Storage::current() {
    auto& s = slot();
    if (!s) s = std::make_unique<KeyValueStore>(KeyValueStore::openInMemory());
    return *s;
}

void Storage::use(KeyValueStore store) {
    slot() = std::make_unique<KeyValueStore>(std::move(store));
}

}  // namespace engine
