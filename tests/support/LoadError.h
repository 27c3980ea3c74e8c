#pragma once
// Tables of "this text fails to load with that message" share one check, so every table
// asserts the same two things: the load fails, and its message holds the expected words.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"

/// Loads `text`; the loader's error, or nothing when the text loaded.
using LoadText = std::function<std::optional<std::string>(const std::string& text)>;

/// Expects `load(text)` to fail with an error holding every one of `expected`; returns the
/// error (empty when it loaded) for checks of a table's own.
inline std::string expectLoadError(const std::string& text,
                                   const std::vector<std::string>& expected, const LoadText& load) {
    const std::optional<std::string> error = load(text);
    EXPECT_TRUE(error.has_value()) << "loaded: " << text;
    if (!error) return {};
    for (const std::string& words : expected)
        EXPECT_NE(error->find(words), std::string::npos)
            << "missing '" << words << "' for " << text << " in:\n"
            << *error;
    return *error;
}

inline std::string expectLoadError(const std::string& text, const std::string& expected,
                                   const LoadText& load) {
    return expectLoadError(text, std::vector<std::string>{expected}, load);
}

/// Builds a scene of one object with the component `{ <fragment> }` in a fresh world whose
/// registry `registerTypes` fills.
inline LoadText loadComponentWith(std::function<void(engine::Registry&)> registerTypes) {
    return [registerTypes](const std::string& fragment) -> std::optional<std::string> {
        engine::World world;
        registerTypes(world.registry());
        const engine::SceneLoader loader(world);
        auto built = loader.buildSceneFromText(
            R"({ "objects": [ { "name": "o", "components": [ { )" + fragment + " } ] } ] }",
            "bad.json");
        if (built.ok()) return std::nullopt;
        return built.error;
    };
}
