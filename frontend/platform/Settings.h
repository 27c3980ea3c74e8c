#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/render/RenderSettings.h"

/// The player's desktop settings, read from $XDG_CONFIG_HOME/tiptoe/settings.json (or
/// ~/.config/tiptoe/settings.json). Every key is optional:
///   { "mouseLook": true, "mouseSensitivity": 0.15, "masterVolume": 0.8, "vsync": true,
///     "fullscreen": false, "renderScale": 1, "lighting": "auto", "analytics": true }
struct Settings {
    /// Capture the mouse while playing and turn the view with it (else drag on the look area).
    bool mouseLook = true;
    /// Degrees of turn per pixel of captured mouse motion.
    float mouseSensitivity = 0.15f;
    float masterVolume = 1;
    bool vsync = true;
    bool fullscreen = false;
    /// Fraction of the window's resolution the 3D view is drawn at (0.25..1).
    float renderScale = 1;
    /// "pixel", "vertex", or "auto" (per vertex on a software rasteriser).
    LightingMode lighting = LightingMode::Auto;
    /// Keep the game's analytics events in a file in the data folder (never sent anywhere).
    bool analytics = true;

    /// The default settings file, or empty when no home or config folder is known.
    static std::filesystem::path defaultFile();
    /// Reads `file`; a missing file gives the defaults silently, a bad one the defaults with a
    /// line in `warnings`.
    static Settings load(const std::filesystem::path& file, std::vector<std::string>& warnings);
    /// Parses settings text; `name` starts every warning.
    static Settings parse(const std::string& text, const std::string& name,
                          std::vector<std::string>& warnings);
};
