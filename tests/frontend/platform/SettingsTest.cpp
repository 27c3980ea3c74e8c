/*
 * Checks how settings text becomes a Settings value: known keys are taken over, numbers are
 * brought into range, and problems are added to a list of warnings while the result stays usable.
 * Unusable text or values leave the defaults in place.
 */
#include "frontend/platform/Settings.h"

#include <gtest/gtest.h>

TEST(Settings, ReadsKnownKeysAndWarnsAboutTheRest) {
    std::vector<std::string> warnings;
    const Settings s = Settings::parse(
        R"({ "mouseLook": false, "mouseSensitivity": 0.3, "masterVolume": 4, "vsync": false,
             "lighting": "vertex", "analytics": false, "fov": 90 })",
        "settings.json", warnings);
    EXPECT_FALSE(s.mouseLook);
    EXPECT_FLOAT_EQ(s.mouseSensitivity, 0.3f);
    EXPECT_FLOAT_EQ(s.masterVolume, 1.0f) << "volume is clamped to 0..1";
    EXPECT_FALSE(s.vsync);
    EXPECT_EQ(s.lighting, LightingMode::PerVertex);
    EXPECT_FALSE(s.analytics);
    EXPECT_TRUE(Settings{}.analytics) << "on unless turned off";
    // The single warning is for the unknown "fov"; bringing masterVolume from 4 down to 1 gives
    // none.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("fov"), std::string::npos) << warnings[0];
}

TEST(Settings, BadFilesFallBackToTheDefaults) {
    const char* cases[] = {"not json", "[1, 2]", R"({ "mouseLook": "yes" })",
                           R"({ "lighting": "fancy" })"};
    for (const char* text : cases) {
        std::vector<std::string> warnings;
        const Settings s = Settings::parse(text, "settings.json", warnings);
        EXPECT_TRUE(s.mouseLook) << text << ": the mouse looks by default";
        EXPECT_TRUE(s.vsync) << text;
        EXPECT_EQ(s.lighting, LightingMode::Auto) << text;
        ASSERT_EQ(warnings.size(), 1u) << text;
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // warning begins with the file's name.
        EXPECT_EQ(warnings[0].rfind("settings.json: ", 0), 0u) << warnings[0];
    }
    std::vector<std::string> warnings;
    Settings::load("/nonexistent/tiptoe/settings.json", warnings);
    EXPECT_TRUE(warnings.empty()) << "a missing file is not a problem";
}
