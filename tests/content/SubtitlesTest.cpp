// The shipped HUD's subtitles: every spoken clip the game has is captioned with its words, and
// a line shows while it plays when subtitles are on (by default only while the game is muted).
#include "app/Subtitles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "core/Constant.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/SceneLoader.h"
#include "engine/services/SettingsService.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "support/GameWorld.h"

namespace {

// Compares the captions in the shipped HUD with the words in the sound generator's script, and
// checks when a caption is visible. A small fixture builds and adopts the gameplay scene and finds
// its Subtitles component. The first test matches clip paths to words from both sides, and the
// second plays a voice under different player settings and follows the text from start to end.
const std::filesystem::path kSource = TIPTOE_SOURCE_DIR;

struct ShippedHud {
    GameWorld world;
    Subtitles* subtitles = nullptr;
    std::string error;

    ShippedHud() {
        world.assets().setRoot(kSource / "content");
        engine::registerUiComponents(world.registry());
        // The replay level is static, so it is set before the scene is built to start on level 1
        // whatever an earlier test left behind.
        Constant::ReplayLevel = 1;
        const engine::SceneLoader loader(world);
        auto built = loader.buildScene("scenes/GamePlay.json");
        if (!built.ok()) {
            error = built.error;
            // On a failed build subtitles stays null and error holds the reason, so tests check
            // error first.
            return;
        }
        // Adopting moves the built objects into the world; the component can be found through the
        // world only after that.
        loader.adopt(std::move(built));
        world.step();
        subtitles = world.findObjectOfType<Subtitles>();
    }
};

// The words of every line the sound generator speaks, by clip.
std::map<std::string, std::string> spokenLines() {
    std::ifstream in(kSource / "tools" / "make_sounds.py");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    // Matches calls such as speak(o("mutter_1"), "some words") and captures the name and the
    // words, giving the key "sounds/mutter_1.wav". A script that cannot be opened yields an empty
    // map, which the minimum count in the test catches.
    const std::regex speak(R"re(speak\(o\("(\w+)"\), "([^"]*)")re");
    std::map<std::string, std::string> lines;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), speak);
         it != std::sregex_iterator(); ++it)
        lines["sounds/" + (*it)[1].str() + ".wav"] = (*it)[2].str();
    return lines;
}

TEST(Subtitles, EverySpokenClipIsCaptionedWithItsWords) {
    ShippedHud hud;
    ASSERT_TRUE(hud.error.empty()) << hud.error;
    ASSERT_NE(hud.subtitles, nullptr);
    std::map<std::string, std::string> captioned;
    // clips and lines are parallel lists, so line i belongs to clip i.
    for (size_t i = 0; i < hud.subtitles->clips.size(); ++i)
        captioned[hud.subtitles->clips[i]->assetPath()] = hud.subtitles->lines[i];
    const auto spoken = spokenLines();
    ASSERT_GE(spoken.size(), 5u) << "the generator's lines were found";
    // Comparing whole maps works in both directions: a spoken clip without a caption, a caption
    // without a spoken line and differing words all fail.
    EXPECT_EQ(captioned, spoken);
}

TEST(Subtitles, ALineShowsWhileItPlaysWhenSubtitlesAreOn) {
    struct Case {
        const char* what;
        // Empty means the player has not chosen, in which case the master volume decides: 1 hides
        // the line and 0 shows it. A made choice wins over the volume.
        std::optional<bool> subtitles;
        float masterVolume;
        bool atPoint;  // else his "Who's there?" source plays
        bool shown;
    };
    const Case cases[] = {
        {"sound on, not chosen", {}, 1, false, false},
        {"muted, not chosen", {}, 0, false, true},
        {"chosen on", true, 1, false, true},
        {"chosen off although muted", false, 0, false, false},
        {"a mutter at a point", true, 1, true, true},
    };
    for (const Case& c : cases) {
        // Each case gets its own world, so settings and a voice still playing cannot leak into the
        // next.
        ShippedHud hud;
        ASSERT_TRUE(hud.error.empty()) << hud.error;
        engine::PlayerSettings s;
        s.subtitles = c.subtitles;
        s.masterVolume = c.masterVolume;
        // The settings are changed before the voice starts, since visibility is checked straight
        // after the play call with no frame in between.
        hud.world.system<engine::SettingsService>().change(s);
        std::shared_ptr<const engine::AudioClip> clip;
        if (c.atPoint) {
            std::string error;
            clip = hud.world.assets().load<engine::AudioClip>("sounds/mutter_1.wav", error);
            ASSERT_NE(clip, nullptr) << error;
            hud.world.system<engine::AudioSystem>().playClipAtPoint(clip, {0, 0, 0});
        } else {
            auto* who = hud.world.find("WhoIsThere")->getComponent<engine::AudioSource>();
            clip = who->clip();
            who->play();
        }
        engine::Text* line = hud.subtitles->text;
        EXPECT_EQ(line->object().activeInHierarchy(), c.shown) << c.what;
        const std::string words =
            c.atPoint ? "Hmph. Where did I leave my glasses." : "Hey! Who's there?";
        // This works both ways: when the line should be hidden, its text must not hold the words
        // either.
        EXPECT_EQ(line->text == words, c.shown) << c.what;
        // Runs the clip's length in frames at 60 a second plus two to spare, so a 1.5-second clip
        // gets 92 frames.
        hud.world.runFrames(static_cast<int>(clip->length() * 60) + 2);
        EXPECT_FALSE(line->object().activeInHierarchy()) << c.what << ": gone with the voice";
    }
}

}  // namespace
