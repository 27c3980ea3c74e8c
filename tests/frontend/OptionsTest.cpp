/*
 * Feeds argument lists, without the program name, to Options::parse and checks the fields, the
 * defaults and the refusals. Good arguments give a value; bad ones give none and leave a message
 * in error that names the flag. The tests create none of the files they mention, so parse has to
 * accept names that lead nowhere.
 */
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
    // Tells a count that was asked for from the default one, which the number in frames alone
    // could not show.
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
    // logEcho returns the address of the very stream it was given, or null under --quiet, so a
    // caller must check it before writing.
    EXPECT_EQ(defaults->logEcho(err), &err) << "the log is echoed unless asked not to";

    const auto quiet = Options::parse({"--headless", "--quiet"}, error);
    ASSERT_TRUE(quiet) << error;
    EXPECT_TRUE(quiet->quiet);
    EXPECT_EQ(quiet->logEcho(err), nullptr);
    EXPECT_NE(std::string(Options::usage()).find("--quiet"), std::string::npos);

    const auto scene = Options::parse({"--scene", "showcase/Kit.json"}, error);
    ASSERT_TRUE(scene) << error;
    EXPECT_EQ(scene->scene, "showcase/Kit.json");
    EXPECT_FALSE(scene->startsAtSplash()) << "a window given a scene opens in it";
    EXPECT_FALSE(defaults->scene);
    // Without a scene the program starts at the splash; naming one is enough to pass it by, with
    // no further flag.
    EXPECT_TRUE(defaults->startsAtSplash());
    EXPECT_FALSE(Options::parse({"--scene"}, error)) << "--scene needs its file";

    const auto survival = Options::parse({"--headless", "--survival"}, error);
    ASSERT_TRUE(survival) << error;
    EXPECT_TRUE(survival->survival);
    EXPECT_NE(std::string(Options::usage()).find("--survival"), std::string::npos);
    // The space after E and H matters: without it the E of "Escape" would satisfy the search for
    // the E key.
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
    // The argument after --check-content is its folder only if it is not a flag itself, so
    // "--quiet" is left to be read as a flag. The optional is filled whenever the flag is given,
    // with or without a folder; nullopt means the check was not asked for.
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
    // Each breaks one rule: no height, no width, a width of zero, a height too large, the wrong
    // separator, a minus sign. "0x360" is a width of 0 by 360, not a hexadecimal number.
    for (const char* size : {"640", "640x", "x360", "0x360", "640x99999", "640*360", "-640x360"}) {
        // A new string for each size, so the message found must come from this very parse.
        std::string error;
        EXPECT_FALSE(Options::parse({"--size", size}, error)) << size;
        EXPECT_NE(error.find("--size"), std::string::npos) << size << ": " << error;
    }
    // 0.1 is below the accepted range and 2 above it, while 0.5 is taken in the first test; "half"
    // is no number at all.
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

// A replay starts its run the way its file says: the options that would start it otherwise
// are refused beside it, naming the one given; recording goes with any run.
TEST(Options, AReplayTakesItsStartFromTheFile) {
    std::string error;
    // --headless and --data-dir do not decide how a run starts, so they may stand beside --replay.
    const auto o = Options::parse({"--headless", "--replay", "a.replay", "--data-dir", "d"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->replay, "a.replay");
    const auto rec = Options::parse({"--level", "2", "--seed", "4", "--record", "b.replay"}, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->record, "b.replay");
    for (const char* clash : {"--script", "--level", "--seed", "--frames"}) {
        // --script gets a file name and the others a number, so the value itself is fine and only
        // the clash can be the reason for refusing.
        const std::string value = std::string(clash) == "--script" ? "x.txt" : "3";
        EXPECT_FALSE(Options::parse({"--replay", "a.replay", clash, value}, error)) << clash;
        EXPECT_NE(error.find(std::string(clash) + " cannot be given with it"), std::string::npos)
            << error;
    }
    // These flags take no value, and here they stand before --replay: the clash must be found in
    // either order.
    for (const char* clash : {"--survival", "--splash"}) {
        EXPECT_FALSE(Options::parse({clash, "--replay", "a.replay"}, error)) << clash;
        EXPECT_NE(error.find(clash), std::string::npos) << error;
    }
}
