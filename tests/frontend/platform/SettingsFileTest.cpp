// The settings panel of the shipped gameplay scene, tied to a settings file as the program ties
// it: every change is applied at once and saved, a new run restores it, and a damaged file
// gives a warning and the defaults and is never overwritten silently.
#include "frontend/platform/SettingsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/KeyBindingRow.h"
#include "app/SettingsPanel.h"
#include "core/Constant.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/SceneLoader.h"
#include "engine/services/SettingsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiComponents.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"

namespace {

// Binary mode keeps the bytes as they are, so the text can be compared exactly with what was
// written.
std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loads the file through the real reader and expects no warnings. The call to warnings.front() is
// evaluated only when the check fails, that is when there is a warning to show, so an empty list
// does no harm.
Settings reloaded(const std::filesystem::path& file) {
    std::vector<std::string> warnings;
    Settings s = Settings::load(file, warnings);
    EXPECT_TRUE(warnings.empty()) << "the saved file reads back cleanly: " << warnings.front();
    return s;
}

/// The shipped gameplay scene with the settings file attached before it starts.
struct SettingsRun {
    GameWorld world;
    // Declared before file, which keeps writing warnings here after construction, for example when
    // a later change is saved.
    std::ostringstream err;
    SettingsFile file;
    SettingsPanel* panel = nullptr;
    std::string error;

    explicit SettingsRun(const std::filesystem::path& path) : file(path, err) {
        world.assets().setRoot(std::filesystem::path(TIPTOE_SOURCE_DIR) / "content");
        engine::registerUiComponents(world.registry());
        // A global that outlives the run, so it is set anew before the scene is built.
        Constant::ReplayLevel = 1;
        file.attach(world);
        const engine::SceneLoader loader(world);
        auto built = loader.buildScene("scenes/GamePlay.json");
        // On failure panel stays null and error holds the reason. Tests must therefore check error
        // before they use panel.
        if (!built.ok()) {
            error = built.error;
            return;
        }
        loader.adopt(std::move(built));
        world.step();
        panel = world.findObjectOfType<SettingsPanel>(true);
    }
    engine::AudioSystem& audio() { return world.system<engine::AudioSystem>(); }
    const engine::PlayerSettings& current() {
        return world.system<engine::SettingsService>().settings();
    }
    // Down and up each get their own step, so code that looks at the input once a frame sees both
    // the press and the release.
    void press(engine::Key k) {
        engine::Input::of(world).keyDown(k);
        world.step();
        engine::Input::of(world).keyUp(k);
        world.step();
    }
    engine::Key key(const char* button) {
        return world.find(button, true)->getComponent<engine::Button>()->key;
    }
};

TEST(SettingsFile, EachSettingIsAppliedAtOnceAndSaved) {
    TempDir dir;
    const auto path = dir / "tiptoe" / "settings.json";
    SettingsRun run(path);
    ASSERT_TRUE(run.error.empty()) << run.error;
    ASSERT_NE(run.panel, nullptr);
    // Opened as a player does: past the level's description, the pause button, then the pause
    // panel's Settings button.
    for (const char* button : {"SkipButton", "PauseButton", "SettingsButton"}) {
        // Each button is looked up only after the click before it has had a step to take effect,
        // so the order of the names is the path through the screens.
        engine::SceneObject* o = run.world.find(button);
        ASSERT_NE(o, nullptr) << button;
        o->getComponent<engine::Button>()->click();
        run.world.step();
    }
    ASSERT_TRUE(run.panel->window->activeInHierarchy());
    // One row per setting: change acts on the panel, applied looks at the running world, and saved
    // looks at a Settings object read afresh from the file.
    struct Case {
        const char* what;
        std::function<void(SettingsPanel&)> change;
        std::function<bool()> applied;
        std::function<bool(const Settings&)> saved;
    };
    // The rows share one panel and one file, so their order matters. Volume 0 brings up the
    // subtitles, and the next row turns them off while the volume is still 0. What the last rows
    // leave behind is what the second run must restore.
    const Case cases[] = {
        {"master volume", [](SettingsPanel& p) { p.SetMasterVolume(0.3f); },
         [&] { return run.audio().masterVolume() == 0.3f; },
         [](const Settings& s) { return s.masterVolume == 0.3f; }},
        {"music volume", [](SettingsPanel& p) { p.SetMusicVolume(0.5f); },
         [&] { return run.audio().groupVolume(true) == 0.5f; },
         [](const Settings& s) { return s.musicVolume == 0.5f; }},
        {"effects volume", [](SettingsPanel& p) { p.SetEffectsVolume(0.25f); },
         [&] { return run.audio().groupVolume(false) == 0.25f; },
         [](const Settings& s) { return s.effectsVolume == 0.25f; }},
        {"look sensitivity", [](SettingsPanel& p) { p.SetLookSensitivity(2); },
         [&] { return run.current().lookSensitivity == 2; },
         [](const Settings& s) { return s.lookSensitivity == 2; }},
        {"invert look", [](SettingsPanel& p) { p.SetInvertLook(true); },
         [&] { return run.current().invertLook; }, [](const Settings& s) { return s.invertLook; }},
        {"fullscreen", [](SettingsPanel& p) { p.SetFullscreen(true); },
         [&] { return run.current().fullscreen; }, [](const Settings& s) { return s.fullscreen; }},
        {"lighting", [](SettingsPanel& p) { p.NextLighting(); },
         [&] { return run.current().lighting == "pixel"; },
         [](const Settings& s) { return s.lighting == LightingMode::PerPixel; }},
        {"silence shows subtitles", [](SettingsPanel& p) { p.SetMasterVolume(0); },
         [&] { return run.panel->subtitles->isOn && run.current().subtitlesShown(); },
         [](const Settings& s) { return s.masterVolume == 0 && !s.subtitles; }},
        {"subtitles chosen off", [](SettingsPanel& p) { p.SetSubtitles(false); },
         [&] { return !run.current().subtitlesShown(); },
         [](const Settings& s) { return s.subtitles == false; }},
        {"hide key, by its row and a key press",
         [&](SettingsPanel&) {
             // HideKey is the row in the panel; HideButton is the game button whose key it
             // changes. The first click is ended by Escape and must bind nothing, so a second
             // click is needed before Space is taken.
             auto* row = run.world.find("HideKey", true)->getComponent<engine::Button>();
             row->click();
             run.press(engine::Key::Escape);  // waits no more, changes nothing
             row->click();
             run.press(engine::Key::Space);
         },
         [&] {
             // The new key must reach the button itself and also the text the row shows.
             return run.key("HideButton") == engine::Key::Space &&
                    run.world.find("HideKey", true)->getComponent<KeyBindingRow>()->label->text ==
                        "Hide: Space";
         },
         [](const Settings& s) {
             // Only the binding that was changed is written, not the keys left at their defaults.
             return s.keys.size() == 1 && s.keys.at("HideButton") == "Space";
         }},
    };
    // Floats are compared exactly, so a value such as 0.3f must survive being written as text and
    // read back unchanged.
    for (const Case& c : cases) {
        c.change(*run.panel);
        EXPECT_TRUE(c.applied()) << c.what << " is applied at once";
        EXPECT_TRUE(c.saved(reloaded(path))) << c.what << " is saved:\n" << read(path);
    }
    EXPECT_EQ(run.err.str(), "");
    // Escape backs out one panel at a time: the settings (a key row's wait ended by it too),
    // then the pause panel.
    engine::SceneObject* pause = run.world.find("PauseScreen", true);
    EXPECT_TRUE(run.panel->isOpen() && pause->activeSelf()) << "a key row's Escape left both up";
    // The press spans two frames, yet it may close just one panel; the pause screen needs an
    // Escape of its own.
    run.press(engine::Key::Escape);
    EXPECT_FALSE(run.panel->isOpen());
    EXPECT_TRUE(pause->activeSelf());
    run.press(engine::Key::Escape);
    EXPECT_FALSE(pause->activeSelf());

    // A new run with the same file starts as the last one left.
    const engine::PlayerSettings last = run.current();
    // This run has a world of its own, so the restored values can reach it only through the file:
    // master volume 0, music 0.5 and Space for hiding.
    SettingsRun next(path);
    ASSERT_TRUE(next.error.empty()) << next.error;
    EXPECT_EQ(next.current(), last);
    EXPECT_EQ(next.audio().masterVolume(), 0);
    EXPECT_EQ(next.audio().groupVolume(true), 0.5f);
    EXPECT_EQ(next.key("HideButton"), engine::Key::Space) << "the scene's start binds the key";
}

TEST(SettingsFile, ADamagedFileGivesAWarningAndTheDefaultsAndIsKept) {
    // Four kinds of damage: text that does not parse, JSON that is not an object, a value of the
    // wrong type, and a key name that is not accepted for a binding.
    const char* cases[] = {"not json {", "[1, 2]", R"({ "masterVolume": "loud" })",
                           R"({ "keys": { "HideButton": "Tab" } })"};
    for (const char* text : cases) {
        TempDir dir;
        const auto path = dir.write("settings.json", text);
        SettingsRun run(path);
        ASSERT_TRUE(run.error.empty()) << run.error;
        EXPECT_NE(run.err.str().find("warning: " + path.string()), std::string::npos)
            << text << ": " << run.err.str();
        EXPECT_EQ(run.current(), engine::PlayerSettings{}) << text;
        EXPECT_EQ(read(path), text) << "reading leaves the file as it was";

        // Drops the warning from loading, so the check below sees only what the save reports.
        run.err.str("");
        // The first change triggers the first save, and before that the damaged file has to be
        // moved to the ".damaged" name; otherwise the save would destroy the player's text.
        run.panel->SetInvertLook(true);
        EXPECT_EQ(read(dir / "settings.json.damaged"), text) << "the damaged file is kept";
        EXPECT_NE(run.err.str().find("kept as " + path.string() + ".damaged"), std::string::npos)
            << run.err.str();
        EXPECT_TRUE(reloaded(path).invertLook) << "then the new settings are saved";
    }
}

}  // namespace
