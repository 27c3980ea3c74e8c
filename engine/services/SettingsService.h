#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/services/PlayerSettings.h"

namespace engine {

/// The player's settings as the running game sees them. The program fills them in from its
/// settings file at start and listens for changes to save them and to apply what lives outside
/// the world (window, renderer). Reach it with world.system<SettingsService>(); it does no
/// per-frame work. Main thread only.
class SettingsService : public WorldSystem {
public:
    using Listener = std::function<void(const PlayerSettings&)>;

    explicit SettingsService(World& world) : WorldSystem(world) {}

    const PlayerSettings& settings() const { return settings_; }
    /// Takes new settings without telling anyone (the program's start).
    void load(const PlayerSettings& s) { settings_ = s; }
    /// Takes new settings and, when they differ, calls the listeners in the order added.
    void change(const PlayerSettings& s);
    /// Returns an id for removeListener.
    uint32_t addListener(Listener fn);
    void removeListener(uint32_t id);

private:
    struct Entry {
        uint32_t id;
        Listener fn;
    };
    PlayerSettings settings_;
    std::vector<Entry> listeners_;
    uint32_t nextId_ = 1;
};

}  // namespace engine
