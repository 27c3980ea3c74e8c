#pragma once
#include <string>
#include <vector>

#include "engine/services/PlayerSettings.h"

namespace engine {
class World;
}

/// Applies the player's settings to a world: the volumes to its audio and the key bindings to
/// its keyed buttons; the look settings are read by the look control every frame, the window
/// and renderer ones by the program, which listens to the settings service.
class GameSettings {
public:
    /// The lighting choices in the panel's order.
    static const std::vector<std::string>& lightingModes();

    /// Applies `s` and hands it to the settings service (which tells the listeners, once).
    static void change(engine::World& world, const engine::PlayerSettings& s);
    /// Applies the service's current settings without telling anyone (a start, a scene load).
    static void applyCurrent(engine::World& world);
    /// Sets the key of every button named `button` in the world; false for no such button.
    static bool bindKey(engine::World& world, const std::string& button, const std::string& key);
};
