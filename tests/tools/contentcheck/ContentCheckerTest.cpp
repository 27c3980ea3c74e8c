// The level maker's check of a content folder: the shipped content passes, and a copy with
// several kinds of damage at once reports every one, each with its file and place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/TempDir.h"
#include "tools/contentcheck/ContentChecker.h"

namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(TIPTOE_SOURCE_DIR) / "content";

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

// Replaces the first `from` in a file with `to`; false when the file does not hold it.
bool replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return true;
}

TEST(ContentChecker, ShippedContentHasNoProblem) {
    const auto report = ContentChecker::check(kContent);
    EXPECT_EQ(joined(report.problems), "");
    EXPECT_GT(report.files, 100);
}

TEST(ContentChecker, EveryDamageInOneFolderIsReported) {
    struct Case {
        const char* damage;
        const char* file;
        const char* from;
        const char* to;
        const char* expected;  // a part of the one problem it makes
    };
    const Case cases[] = {
        {"a reference to no object", "levels/level1.json", "\"hidePoint\": \"House/Rooms/Bedroom/",
         "\"hidePoint\": \"House/Rooms/Nowhere/",
         "levels/level1.json: /children/2/children/3/children/1/children/3/components/1/hidePoint"},
        {"a field the component lacks", "levels/level2.json", "\"waitTime\"", "\"waitTimes\"",
         "levels/level2.json: /children/5/children/0/components/0/waitTimes"},
        {"a tag the game does not know", "levels/level2.json", "\"tag\": \"HideCollider\"",
         "\"tag\": \"Hideout\"", "levels/level2.json: object 'Level2/House/Rooms/Bedroom/Wardrobe': tag 'Hideout'"},
        {"an animation event no receiver has", "anim/neighbour.json", "\"op\": \"playFootStepSound\"",
         "\"op\": \"stampFoot\"", "no component of this object has that operation"},
        {"malformed material", "materials/black.json", "{", "{{", "materials/black.json"},
        {"a sound that is not a WAV file", "sounds/door.wav", "RIFF", "JUNK", "sounds/door.wav"},
        {"a picture that is not a PNG", "sprites/grow.png", "PNG", "GIF", "sprites/grow.png"},
        {"the HUD names no interaction button", "scenes/GamePlay.json", "\"interactionBtn\"",
         "\"interactionBtnX\"", "scenes/GamePlay.json: /objects/"},
    };
    TempDir dir;
    fs::copy(kContent, dir.path(), fs::copy_options::recursive);
    for (const Case& c : cases)
        ASSERT_TRUE(replaceIn(dir.path() / c.file, c.from, c.to)) << c.damage;
    const auto report = ContentChecker::check(dir.path());
    const std::string found = joined(report.problems);
    for (const Case& c : cases)
        EXPECT_NE(found.find(c.expected), std::string::npos) << c.damage << "\n" << found;
    EXPECT_GE(report.problems.size(), std::size(cases)) << found;
}

TEST(ContentChecker, AFolderThatIsNotThereIsOneProblem) {
    TempDir dir;
    const auto report = ContentChecker::check(dir.path() / "missing");
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("not a content folder"), std::string::npos);
}

}  // namespace
