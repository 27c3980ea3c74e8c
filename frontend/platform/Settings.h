#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/PlayerSettings.h"
#include "frontend/render/RenderSettings.h"

/// The player's desktop settings, read from $XDG_CONFIG_HOME/tiptoe/settings.json (or
/// ~/.config/tiptoe/settings.json). Every key is optional:
///   { "mouseLook": true, "mouseSensitivity": 0.15, "masterVolume": 0.8, "musicVolume": 1,
///     "effectsVolume": 1, "lookSensitivity": 1, "invertLook": false, "vsync": true,
///     "fullscreen": false, "renderScale": 1, "lighting": "auto", "subtitles": true,
///     "keys": { "HideButton": "H" }, "analytics": true }
/// The settings panel changes the ones the game knows (player()); saving writes every key.
struct Settings {
    /// Capture the mouse while playing and turn the view with it (else drag on the look area).
    bool mouseLook = true;
    /// Degrees of turn per pixel of captured mouse motion.
    float mouseSensitivity = 0.15f;
    float masterVolume = 1;
    float musicVolume = 1;
    float effectsVolume = 1;
    /// Multiplier of every look turn (0.25..4).
    float lookSensitivity = 1;
    bool invertLook = false;
    bool vsync = true;
    bool fullscreen = false;
    /// Fraction of the window's resolution the 3D view is drawn at (0.25..1).
    float renderScale = 1;
    /// "pixel", "vertex", or "auto" (per vertex on a software rasteriser).
    LightingMode lighting = LightingMode::Auto;
    /// Keep the game's analytics events in a file in the data folder (never sent anywhere).
    bool analytics = true;
    /// Unset: shown while the master volume is 0.
    std::optional<bool> subtitles;
    /// Key names (engine::Key) of the keyed on-screen buttons, by button name.
    std::map<std::string, std::string> keys;

    /// The default settings file, or empty when no home or config folder is known.
    static std::filesystem::path defaultFile();
    /// Reads `file`; a missing file gives the defaults silently, a bad one the defaults with a
    /// line in `warnings`.
    static Settings load(const std::filesystem::path& file, std::vector<std::string>& warnings);
    /// Parses settings text; `name` starts every warning.
    static Settings parse(const std::string& text, const std::string& name,
                          std::vector<std::string>& warnings);
    /// The settings text, every key written.
    std::string text() const;
    /// Writes the file whole (a new file renamed over the old one), making its folder; false
    /// with the reason in `error`.
    bool save(const std::filesystem::path& file, std::string& error) const;

    /// The part the game's settings panel shows and changes.
    engine::PlayerSettings player() const;
    void setPlayer(const engine::PlayerSettings& p);
};
