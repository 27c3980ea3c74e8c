#pragma once
#include <map>
#include <optional>
#include <string>

namespace engine {

/// What the player chose in the settings panel; the program keeps it in its settings file.
struct PlayerSettings {
    float masterVolume = 1;
    float musicVolume = 1;
    float effectsVolume = 1;
    /// Multiplier of the view's turn rate (0.25..4).
    float lookSensitivity = 1;
    /// Dragging up looks down.
    bool invertLook = false;
    bool fullscreen = false;
    /// "auto", "pixel" or "vertex".
    std::string lighting = "auto";
    /// Unset until the player chooses: subtitles are then shown while the master volume is 0.
    std::optional<bool> subtitles;
    /// The key of each keyed on-screen button, by the button's object name.
    std::map<std::string, std::string> keys;

    bool subtitlesShown() const { return subtitles.value_or(masterVolume <= 0); }
    bool operator==(const PlayerSettings&) const = default;
};

}  // namespace engine
