/*
 * Builds materials from JSON and keeps their named float properties. loadAsset reads and parses
 * the file, then hands the JSON to fromJson, which fills a new Material key by key. A failure puts
 * a reason in the error text and returns null, so a half-filled material is not handed out.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/core/BoundedFile.h"
#include "engine/data/JsonText.h"
#include "engine/data/TextQuote.h"

namespace engine {

std::shared_ptr<Material> Material::loadAsset(const std::filesystem::path& file,
                                              std::string& error) {
    const auto text = BoundedFile::read(file, BoundedFile::Kind::Material, error);
    if (!text) return nullptr;
    nlohmann::json json;
    // A returned problem means the text is malformed; its line and column give an error such as
    // "wall.json:3:7: malformed JSON: ...".
    if (const auto problem = JsonText::parse(*text, json)) {
        error = file.string() + ":" + std::to_string(problem->line) + ":" +
                std::to_string(problem->column) + ": malformed JSON: " + problem->message;
        return nullptr;
    }
    return fromJson(json, file.string(), error);
}

std::shared_ptr<Material> Material::fromJson(const nlohmann::json& json, std::string_view name,
                                             std::string& error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Material> {
        error = std::string(name) + ": " + why;
        return nullptr;
    };
    if (!json.is_object()) return fail("a material is a JSON object");
    auto m = std::make_shared<Material>();
    for (const auto& [key, value] : json.items()) {
        if (key == "color" || key == "outlineColor") {
            if (!value.is_array() || (value.size() != 3 && value.size() != 4))
                return fail("\"" + key + "\" must be [r, g, b] or [r, g, b, a], got " +
                            JsonText::excerpt(value));
            // Starts as opaque white so that a colour of three numbers gets alpha 1: [1, 0.5, 0]
            // becomes (1, 0.5, 0, 1).
            float c[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_number())
                    return fail("\"" + key + "\" must hold numbers, got " +
                                JsonText::excerpt(value));
                c[i] = value[i].get<float>();
            }
            (key == "color" ? m->color_ : m->outlineColor_) = {c[0], c[1], c[2], c[3]};
        } else if (key == "texture" || key == "shader") {
            if (!value.is_string())
                return fail("\"" + TextQuote::of(key) + "\" must be a string, got " +
                            JsonText::excerpt(value));
            (key == "texture" ? m->texture_ : m->shader_) = value.get<std::string>();
        } else if (key == "floats") {
            if (!value.is_object())
                return fail("\"floats\" must map names to numbers, got " +
                            JsonText::excerpt(value));
            for (const auto& [prop, number] : value.items()) {
                if (!number.is_number())
                    return fail("float property \"" + prop + "\" must be a number, got " +
                                JsonText::excerpt(number));
                m->setFloat(prop, number.get<float>());
            }
        } else {
            // An unknown key is an error rather than skipped, so a misspelt "colour" does not
            // quietly leave the default in place.
            return fail("unknown key \"" + TextQuote::of(key) +
                        "\" (expected shader, color, texture, outlineColor, floats)");
        }
    }
    return m;
}

// A linear search; setFloat keeps names unique, so the first match is the only one.
float Material::getFloat(std::string_view name, float fallback) const {
    for (const auto& [key, value] : floats_)
        if (key == name) return value;
    return fallback;
}

// Tells a property that is unset from one that was set to the same value as getFloat's fallback.
bool Material::hasFloat(std::string_view name) const {
    for (const auto& entry : floats_)
        if (entry.first == name) return true;
    return false;
}

// Overwrites in place when the name exists, which keeps names unique and in the order of first
// insertion; a new name is appended, which may move the vector's entries.
void Material::setFloat(std::string_view name, float value) {
    for (auto& [key, v] : floats_)
        if (key == name) {
            v = value;
            return;
        }
    floats_.emplace_back(std::string(name), value);
}

}  // namespace engine
