#pragma once
#include <filesystem>
#include <memory>

#include "engine/core/SystemList.h"
#include "engine/data/Asset.h"
#include "engine/data/Registry.h"

namespace engine {

class KeyValueStore;
class World;

/// What the worlds of one run of the program share: the component registry, the asset cache
/// (and the world that owns the trees of loaded templates), the key-value store, and the list
/// of systems each world is made with. The program makes one; a world made on its own (a test)
/// owns a private one, so nothing leaks from one world to the next.
class Engine {
public:
    explicit Engine(SystemList systems = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Registry& registry() { return registry_; }
    AssetCache& assets() { return assets_; }
    /// The store in use: a fresh in-memory one until the program opens the real one. Main
    /// thread only.
    KeyValueStore& store();
    /// Replaces the store in use; the old one is closed.
    void useStore(KeyValueStore store);
    const SystemList& systems() const { return systems_; }
    /// Where worlds may keep what they derive from content to save making it again (the
    /// navigation bakes); empty, as it starts, keeps nothing.
    const std::filesystem::path& cacheFolder() const { return cacheFolder_; }
    void setCacheFolder(std::filesystem::path folder) { cacheFolder_ = std::move(folder); }
    /// Owns every loaded template's tree. Never stepped.
    World& contentWorld() { return *contentWorld_; }

private:
    SystemList systems_;
    Registry registry_;
    // Declared before the cache: cached templates are freed while their world still stands.
    std::unique_ptr<World> contentWorld_;
    AssetCache assets_{*this};
    std::unique_ptr<KeyValueStore> store_;
    std::filesystem::path cacheFolder_;
};

}  // namespace engine
