/*
 * Pushes a set of player settings into a running world: volumes to the audio system, keys to the
 * buttons by name. change() and applyCurrent() share applyToWorld and differ in where the settings
 * come from and whether the service is handed them.
 */
#include "app/GameSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/SettingsService.h"
#include "engine/ui/Button.h"

namespace {

void applyToWorld(engine::World& world, const engine::PlayerSettings& s) {
    auto& audio = world.system<engine::AudioSystem>();
    audio.setMasterVolume(s.masterVolume);
    audio.setGroupVolumes(s.musicVolume, s.effectsVolume);
    // The result is ignored, as a binding may name a button this scene lacks. Buttons without an
    // entry keep their present key.
    for (const auto& [button, key] : s.keys)
        GameSettings::bindKey(world, button, key);
}

}  // namespace

const std::vector<std::string>& GameSettings::lightingModes() {
    static const std::vector<std::string> modes{"auto", "pixel", "vertex"};
    return modes;
}

void GameSettings::change(engine::World& world, const engine::PlayerSettings& s) {
    // The world is updated first, so listeners told by the service find it already changed.
    applyToWorld(world, s);
    world.system<engine::SettingsService>().change(s);
}

void GameSettings::applyCurrent(engine::World& world) {
    applyToWorld(world, world.system<engine::SettingsService>().settings());
}

bool GameSettings::bindKey(engine::World& world, const std::string& button,
                           const std::string& key) {
    engine::Key k{};
    // An unknown key name also gives false, before a button is touched.
    if (!engine::enumFromName(key, k)) return false;
    bool found = false;
    for (engine::Button* b : world.findObjectsOfType<engine::Button>(true))
        if (b->object().name() == button) {
            b->key = k;
            found = true;
        }
    return found;
}
