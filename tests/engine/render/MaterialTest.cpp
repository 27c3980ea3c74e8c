/*
 * Covers how a Material is read from JSON, how bad input is reported, how the asset cache shares
 * loaded materials and how named floats are stored. Failures come back as an empty result plus an
 * error text that names the file, so the tests check the wording as well as the refusal.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "support/LoadError.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

TEST(Material, ReadsEveryKeyFromJson) {
    // Both colours have three components here, and the checks below expect the alpha left out to
    // come back as 1.
    const auto json = nlohmann::json::parse(R"({
        "shader": "outline", "color": [1, 0.5, 0], "texture": "textures/wall.png",
        "outlineColor": [0.2, 0.9, 1], "floats": { "_OutlineWidth": 0.02, "_Glow": 3 } })");
    std::string error;
    auto m = Material::fromJson(json, "materials/wall.json", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->shader(), "outline");
    EXPECT_EQ(m->color(), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(m->texture(), "textures/wall.png");
    EXPECT_EQ(m->outlineColor(), (Color{0.2f, 0.9f, 1, 1}));
    EXPECT_FLOAT_EQ(m->getFloat("_OutlineWidth"), 0.02f);
    EXPECT_FLOAT_EQ(m->getFloat("_Glow"), 3);
    // The second argument is the fallback for a name that was not set; hasFloat is what tells such
    // a name from a stored value that equals the fallback.
    EXPECT_FLOAT_EQ(m->getFloat("_Missing", -1), -1);
    EXPECT_FALSE(m->hasFloat("_Missing"));
}

TEST(Material, BadFilesGiveClearErrors) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"([1, 2])", "a material is a JSON object"},
        {R"({"colour": [1, 1, 1]})", "unknown key \"colour\""},
        {R"({"color": [1, 1]})", "\"color\" must be"},
        {R"({"color": [1, "red", 1]})", "must hold numbers"},
        {R"({"outlineColor": "gold"})", "\"outlineColor\" must be"},
        {R"({"texture": 5})", "\"texture\" must be a string"},
        {R"({"floats": [1]})", "\"floats\" must map names"},
        {R"({"floats": {"_OutlineWidth": "wide"}})", "\"_OutlineWidth\" must be a number"},
    };
    // Adapts fromJson to the shape expectLoadError takes: no value means the load succeeded, a
    // string is its error. The cases are well-formed JSON, so parse does not throw and the refusal
    // comes from the material's own checks.
    const LoadText load = [](const std::string& text) -> std::optional<std::string> {
        std::string error;
        if (Material::fromJson(nlohmann::json::parse(text), "m.json", error)) return std::nullopt;
        return error;
    };
    for (const Case& c : cases) {
        const std::string error = expectLoadError(c.json, c.message, load);
        // Searching backwards from position 0 can match only at the very start, so this requires
        // the file name as a prefix and not just somewhere in the text.
        EXPECT_EQ(error.rfind("m.json: ", 0), 0u) << error;
    }
}

TEST(Material, LoadsOnceThroughTheAssetCache) {
    const TempDir dir;
    Engine engine;
    AssetCache& assets = engine.assets();
    assets.setRoot(dir.path());
    dir.write("glow.json", R"({"floats": {"_OutlineWidth": 0.1}})");
    // Cut off in the middle of a value, so the cache has to turn a syntax error into an error
    // text, too.
    dir.write("broken.json", R"({"color": )");

    std::string error;
    auto first = assets.load<Material>("glow.json", error);
    ASSERT_TRUE(first) << error;
    // Comparing the pointers shows that the second load hands out the same object and not an equal
    // copy.
    EXPECT_EQ(assets.load<Material>("glow.json", error), first);
    EXPECT_FALSE(assets.load<Material>("broken.json", error));
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
}

TEST(Material, SetFloatUpdatesInPlace) {
    Material m;
    m.setFloat("_Outline", 1);
    m.setFloat("_Outline", 2);
    EXPECT_EQ(m.floats().size(), 1u);
    EXPECT_FLOAT_EQ(m.getFloat("_Outline"), 2);
}

}  // namespace
