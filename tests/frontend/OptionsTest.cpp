#include "frontend/Options.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

TEST(Options, ReadsTheWindowScreenshotAndBenchFlags) {
    std::string error;
    const auto o = Options::parse(
        {"--headless", "--screenshot", "out.png", "--size", "640x360", "--frames", "12",
         "--bench-render", "--fullscreen", "--render-scale", "0.5", "--lighting", "pixel"},
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->screenshot, "out.png");
    EXPECT_EQ(o->width, 640);
    EXPECT_EQ(o->height, 360);
    EXPECT_EQ(o->frames, 12);
    EXPECT_TRUE(o->framesGiven);
    EXPECT_TRUE(o->benchRender);
    EXPECT_TRUE(o->fullscreen);
    EXPECT_EQ(o->renderScale, 0.5f);
    EXPECT_EQ(o->lighting, LightingMode::PerPixel);

    const auto defaults = Options::parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->width, 1280);
    EXPECT_EQ(defaults->height, 720);
    EXPECT_FALSE(defaults->framesGiven);
    EXPECT_FALSE(defaults->screenshot);
    EXPECT_FALSE(defaults->quiet);
    EXPECT_FALSE(defaults->survival) << "the normal episode unless asked";
    std::ostringstream err;
    EXPECT_EQ(defaults->logEcho(err), &err) << "the log is echoed unless asked not to";

    const auto quiet = Options::parse({"--headless", "--quiet"}, error);
    ASSERT_TRUE(quiet) << error;
    EXPECT_TRUE(quiet->quiet);
    EXPECT_EQ(quiet->logEcho(err), nullptr);
    EXPECT_NE(std::string(Options::usage()).find("--quiet"), std::string::npos);

    const auto survival = Options::parse({"--headless", "--survival"}, error);
    ASSERT_TRUE(survival) << error;
    EXPECT_TRUE(survival->survival);
    EXPECT_NE(std::string(Options::usage()).find("--survival"), std::string::npos);
    for (const char* control : {"mouse", "WASD", "Shift", "E ", "H ", "Escape", "controller"})
        EXPECT_NE(std::string(Options::usage()).find(control), std::string::npos)
            << "--help lists the control " << control;
}

TEST(Options, CheckContentTakesAnOptionalFolder) {
    std::string error;
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {{"--check-content"}, ""},
        {{"--check-content", "my/content"}, "my/content"},
        {{"--check-content", "--quiet"}, ""},
        {{"--quiet"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto o = Options::parse(c.args, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->checkContent, c.folder) << c.args[0];
    }
    EXPECT_TRUE(Options::parse({"--check-content", "--quiet"}, error)->quiet);
}

TEST(Options, RefusesBadSizesWithAMessage) {
    for (const char* size : {"640", "640x", "x360", "0x360", "640x99999", "640*360", "-640x360"}) {
        std::string error;
        EXPECT_FALSE(Options::parse({"--size", size}, error)) << size;
        EXPECT_NE(error.find("--size"), std::string::npos) << size << ": " << error;
    }
    for (const char* scale : {"0.1", "2", "half", ""}) {
        std::string error;
        EXPECT_FALSE(Options::parse({"--render-scale", scale}, error)) << scale;
        EXPECT_NE(error.find("--render-scale"), std::string::npos) << scale << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(Options::parse({"--lighting", "flat"}, error));
    EXPECT_NE(error.find("--lighting"), std::string::npos) << error;
    EXPECT_FALSE(Options::parse({"--screenshot"}, error));
    EXPECT_NE(error.find("--screenshot"), std::string::npos) << error;
}
