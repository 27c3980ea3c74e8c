#include "frontend/platform/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/data/JsonText.h"

std::filesystem::path Settings::defaultFile() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tiptoe" / "settings.json";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config" / "tiptoe" / "settings.json";
    return {};
}

Settings Settings::load(const std::filesystem::path& file, std::vector<std::string>& warnings) {
    if (file.empty()) return {};
    std::ifstream in(file);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string(), warnings);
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
        auto flag = [&](bool& out) {
            if (value.is_boolean())
                out = value.get<bool>();
            else
                warnings.push_back(name + ": \"" + key + "\" must be true or false");
        };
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
        else if (key == "mouseSensitivity")
            number(s.mouseSensitivity, 0.001f, 10.0f);
        else if (key == "renderScale")
            number(s.renderScale, 0.25f, 1.0f);
        else if (key == "lighting") {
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
    return s;
}
