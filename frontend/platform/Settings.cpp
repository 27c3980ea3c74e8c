/*
 * Reads the player's settings from a JSON file, writes them back, and exchanges part of them with
 * the engine as PlayerSettings. load() hands the file's text to parse(), which starts from the
 * defaults and replaces only entries with a usable value, so one bad entry costs a warning and not
 * the rest. save() writes what text() builds. A new setting therefore needs the same key name in
 * parse() and text(), and its range must agree between parse() and setPlayer().
 */
#include "frontend/platform/Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedFile.h"
#include "engine/data/JsonText.h"
#include "engine/ui/Key.h"

// A variable that is set but empty counts as unset. With neither available the path is empty,
// which load() answers with the defaults.
std::filesystem::path Settings::defaultFile() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tiptoe" / "settings.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "tiptoe" / "settings.json";
    return {};
}

Settings Settings::load(const std::filesystem::path& file, std::vector<std::string>& warnings) {
    if (file.empty()) return {};
    std::error_code ec;
    // exists() also returns false when the check itself fails, so that case gives the defaults
    // without a warning.
    if (!std::filesystem::exists(file, ec)) return {};  // a first start
    std::string problem;
    const auto text = engine::BoundedFile::read(file, engine::BoundedFile::Kind::Settings, problem);
    if (!text) {
        warnings.push_back(problem + "; using the default settings");
        return {};
    }
    return parse(*text, file.string(), warnings);
}

Settings Settings::parse(const std::string& text, const std::string& name,
                         std::vector<std::string>& warnings) {
    Settings s;
    nlohmann::json j;
    if (engine::JsonText::parse(text, j) || !j.is_object()) {
        warnings.push_back(name + ": not a JSON object; using the default settings");
        return s;
    }
    for (const auto& item : j.items()) {
        // Named, not a structured binding: the lambdas below capture them.
        const std::string& key = item.key();
        const nlohmann::json& value = item.value();
        // These helpers leave `out` alone when the value has the wrong type, so the default
        // stands.
        auto flag = [&](bool& out) {
            if (value.is_boolean())
                out = value.get<bool>();
            else
                warnings.push_back(name + ": \"" + key + "\" must be true or false");
        };
        auto keys = [&](std::map<std::string, std::string>& out) {
            if (!value.is_object()) {
                warnings.push_back(name + ": \"keys\" must map button names to key names");
                return;
            }
            // Each button is judged by itself: a bad key name is reported and skipped while the
            // others are kept.
            for (const auto& [button, k] : value.items()) {
                engine::Key parsed{};
                if (k.is_string() && engine::enumFromName(k.get<std::string>(), parsed))
                    out[button] = k.get<std::string>();
                else
                    warnings.push_back(name + ": \"keys\": \"" + button +
                                       "\" is not a key (one of " +
                                       engine::enumNameList<engine::Key>() + ")");
            }
        };
        // A number out of range is pulled to the nearest limit without a warning: a
        // mouseSensitivity of 50 becomes 10.
        auto number = [&](float& out, float lo, float hi) {
            if (value.is_number())
                out = std::clamp(value.get<float>(), lo, hi);
            else
                warnings.push_back(name + ": \"" + key + "\" must be a number");
        };
        if (key == "mouseLook")
            flag(s.mouseLook);
        else if (key == "vsync")
            flag(s.vsync);
        else if (key == "fullscreen")
            flag(s.fullscreen);
        else if (key == "analytics")
            flag(s.analytics);
        else if (key == "invertLook")
            flag(s.invertLook);
        else if (key == "subtitles") {
            // subtitles can also be unset, so it cannot be passed to flag() directly. The local
            // takes the value, and a wrong type leaves the setting as it was.
            bool on = false;
            flag(on);
            if (value.is_boolean()) s.subtitles = on;
        } else if (key == "mouseSensitivity")
            number(s.mouseSensitivity, 0.001f, 10.0f);
        else if (key == "lookSensitivity")
            number(s.lookSensitivity, 0.25f, 4.0f);
        else if (key == "musicVolume")
            number(s.musicVolume, 0.0f, 1.0f);
        else if (key == "effectsVolume")
            number(s.effectsVolume, 0.0f, 1.0f);
        else if (key == "keys")
            keys(s.keys);
        else if (key == "renderScale")
            number(s.renderScale, 0.25f, 1.0f);
        else if (key == "lighting") {
            // A value that is not a string becomes nullopt, so it gets the same warning as an
            // unknown name.
            const auto mode =
                value.is_string() ? lightingModeNamed(value.get<std::string>()) : std::nullopt;
            if (mode)
                s.lighting = *mode;
            else
                warnings.push_back(name +
                                   ": \"lighting\" must be \"auto\", \"pixel\" or \"vertex\"");
        } else if (key == "masterVolume")
            number(s.masterVolume, 0.0f, 1.0f);
        else
            warnings.push_back(name + ": unknown setting \"" + key + "\"");
    }
    // Unknown names are not stored in s, so saving it writes a file without them.
    return s;
}

namespace {

// These names must be ones that lightingModeNamed() accepts, or a saved mode would not read back.
const char* lightingName(LightingMode m) {
    switch (m) {
        case LightingMode::PerPixel:
            return "pixel";
        case LightingMode::PerVertex:
            return "vertex";
        case LightingMode::Auto:
            break;
    }
    return "auto";
}

/// A float as the shortest decimal that reads back as the same float (0.15, not 0.1500000059).
double decimal(float v) {
    // For 0.15f, one digit gives 0.2, which is a different float; two digits give 0.15, which
    // matches and is returned. If nine digits are not enough, the float's exact value is used.
    for (int digits = 1; digits < 10; ++digits) {
        const double scale = std::pow(10.0, digits);
        const double d = std::round(static_cast<double>(v) * scale) / scale;
        if (static_cast<float>(d) == v) return d;
    }
    return v;
}

}  // namespace

std::string Settings::text() const {
    nlohmann::json j = {{"mouseLook", mouseLook},
                        {"mouseSensitivity", decimal(mouseSensitivity)},
                        {"masterVolume", decimal(masterVolume)},
                        {"musicVolume", decimal(musicVolume)},
                        {"effectsVolume", decimal(effectsVolume)},
                        {"lookSensitivity", decimal(lookSensitivity)},
                        {"invertLook", invertLook},
                        {"vsync", vsync},
                        {"fullscreen", fullscreen},
                        {"renderScale", decimal(renderScale)},
                        {"lighting", lightingName(lighting)},
                        {"analytics", analytics},
                        {"keys", keys}};
    // Left out while unset, so that loading the file gives unset again and not false.
    if (subtitles) j["subtitles"] = *subtitles;
    return j.dump(2) + "\n";
}

bool Settings::save(const std::filesystem::path& file, std::string& error) const {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = file.parent_path().string() + ": cannot make the folder (" + ec.message() + ")";
        return false;
    }
    // A new file renamed over the old one: a crash mid-write leaves the old settings whole.
    std::filesystem::path next = file;
    // The new file lies in the same folder, since a rename cannot replace a file across file
    // systems.
    next += ".new";
    {
        // The inner block closes the file before it is renamed. Flushing before the check brings
        // out write errors, such as a full disk, that buffering would hide.
        std::ofstream out(next, std::ios::trunc);
        out << text();
        out.flush();
        if (!out) {
            error = next.string() + ": cannot write the settings";
            return false;
        }
    }
    std::filesystem::rename(next, file, ec);
    if (ec) {
        error = file.string() + ": cannot replace the settings (" + ec.message() + ")";
        // remove() overwrites ec, so the error message has to be built before it.
        std::filesystem::remove(next, ec);
        return false;
    }
    return true;
}

// mouseLook, mouseSensitivity, vsync, renderScale and analytics are not part of this exchange, and
// setPlayer() leaves them as they are.
engine::PlayerSettings Settings::player() const {
    engine::PlayerSettings p;
    p.masterVolume = masterVolume;
    p.musicVolume = musicVolume;
    p.effectsVolume = effectsVolume;
    p.lookSensitivity = lookSensitivity;
    p.invertLook = invertLook;
    p.fullscreen = fullscreen;
    p.lighting = lightingName(lighting);
    p.subtitles = subtitles;
    p.keys = keys;
    return p;
}

// These values do not come through parse(), so the limits are applied again here. An unknown
// lighting name falls back to Auto.
void Settings::setPlayer(const engine::PlayerSettings& p) {
    masterVolume = std::clamp(p.masterVolume, 0.0f, 1.0f);
    musicVolume = std::clamp(p.musicVolume, 0.0f, 1.0f);
    effectsVolume = std::clamp(p.effectsVolume, 0.0f, 1.0f);
    lookSensitivity = std::clamp(p.lookSensitivity, 0.25f, 4.0f);
    invertLook = p.invertLook;
    fullscreen = p.fullscreen;
    lighting = lightingModeNamed(p.lighting).value_or(LightingMode::Auto);
    subtitles = p.subtitles;
    keys = p.keys;
}
