// The level maker's check of a content folder: the shipped content passes, and a copy with
// several kinds of damage at once reports every one, each with its file and place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/HostileFiles.h"
#include "support/TempDir.h"
#include "tools/contentcheck/ContentChecker.h"

namespace {

namespace fs = std::filesystem;
// Read only by these tests: each test that damages something works on its own copy in a temporary
// folder.
const fs::path kContent = fs::path(TIPTOE_SOURCE_DIR) / "content";

// One string lets a single find look through every problem at once. The newline after each keeps
// an expected text from matching across the end of one problem and the start of the next.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

// Replaces the first `from` in a file with `to`; false when the file does not hold it.
bool replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
    // Binary both ways, so the WAV and PNG files change in the replaced bytes and nowhere else.
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    // The unnamed stream closes at the end of this statement, so the new text is on file before
    // the caller runs the check.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return true;
}

TEST(ContentChecker, ShippedContentHasNoProblem) {
    const auto report = ContentChecker::check(kContent);
    // Compared as text rather than by count, so a failure prints the problems themselves.
    EXPECT_EQ(joined(report.problems), "");
    // Without this, a check that looked at nothing would pass as having no problems.
    EXPECT_GT(report.files, 50);
}

TEST(ContentChecker, EveryDamageInOneFolderIsReported) {
    // Each case edits the first `from` in its file. For the material, "{" becomes "{{", and the
    // expected "1:2" is the line and column of that second brace.
    struct Case {
        const char* damage;
        const char* file;
        const char* from;
        const char* to;
        const char* expected;  // a part of the one problem it makes
    };
    // Two faults in level 1, two in level 2 (whose file still builds), one in each asset kind.
    const Case cases[] = {
        {"a reference to no object", "levels/level1.json", "\"hidePoint\": \"House/Rooms/Bedroom/",
         "\"hidePoint\": \"House/Rooms/Nowhere/",
         "levels/level1.json: /children/2/children/2/children/1/children/4/components/2/hidePoint "
         "(object 'Level1/House/Rooms/Bedroom/Wardrobe', component HidingPlace, field "
         "'hidePoint'): no object at path 'House/Rooms/Nowhere/Wardrobe/HidePoint'"},
        {"a field the component lacks", "levels/level1.json", "\"waitTime\"", "\"waitTimes\"",
         "levels/level1.json: /children/5/children/0/components/0/waitTimes (object "
         "'Level1/Route/Kitchen', component WayPoint, field 'waitTimes'): unknown field"},
        {"a tag the game does not know", "levels/level2.json", "\"tag\": \"HideCollider\"",
         "\"tag\": \"Hideout\"",
         "levels/level2.json: /children/2/children/2/children/2/children/3/tag: \"Hideout\" is "
         "not one of the game's tags"},
        {"a hiding place without its point", "levels/level2.json",
         "\"type\": \"HidingPlace\", \"hidePoint\": \"Props/GardenShed/HidePoint\"",
         "\"type\": \"HidingPlace\"",
         "levels/level2.json: Level2/Props/GardenShed: HidingPlace.hidePoint is unset"},
        {"a scene field the component lacks", "scenes/Splash.json", "\"deletePref\"",
         "\"deletePrefs\"", "scenes/Splash.json: /objects/2/components/1/deletePrefs"},
        {"malformed material", "materials/floor_bath.json", "{", "{{",
         "materials/floor_bath.json:1:2: malformed JSON"},
        {"a sound that is not a WAV file", "sounds/door_open.wav", "RIFF", "JUNK",
         "sounds/door_open.wav: not a WAV file"},
        {"a bot script with a step it does not know", "scripts/level1_win.txt", "\n", "\nleap 3\n",
         "scripts/level1_win.txt: line "},
        {"a picture that is not a PNG", "sprites/grow.png", "PNG", "GIF",
         "sprites/grow.png' is not a PNG file"},
    };
    TempDir dir;
    fs::copy(kContent, dir.path(), fs::copy_options::recursive);
    // The cases stack up in the one copy: the second edit of level1.json works on the text the
    // first one left. A `from` that the shipped content does not hold stops the test here, so a
    // missing report later cannot come from damage that was never done.
    for (const Case& c : cases)
        ASSERT_TRUE(replaceIn(dir.path() / c.file, c.from, c.to)) << c.damage;
    const auto report = ContentChecker::check(dir.path());
    const std::string found = joined(report.problems);
    // Each expected text may turn up anywhere in the report, so the order in which the checker
    // visits the files does not matter.
    for (const Case& c : cases)
        EXPECT_NE(found.find(c.expected), std::string::npos) << c.damage << "\n" << found;
    // At least one problem per case, nine here. More are allowed, since one fault may show in
    // several places.
    EXPECT_GE(report.problems.size(), std::size(cases)) << found;
}

// The neighbour's events are checked where the gameplay scene places his body, so this fault is
// put back alone: with the faults above the scene does not build.
TEST(ContentChecker, AnAnimationEventNoReceiverHasIsReported) {
    TempDir dir;
    fs::copy(kContent, dir.path(), fs::copy_options::recursive);
    ASSERT_TRUE(replaceIn(dir.path() / "anim/neighbour.json", "\"op\": \"playFootStepSound\"",
                          "\"op\": \"stampFoot\""));
    // The report is a temporary that lives until the end of this statement; joined returns its own
    // string, so nothing refers to the report afterwards.
    const std::string found = joined(ContentChecker::check(dir.path()).problems);
    // The problem is filed under the scene and the object that carries the Animator, and names the
    // clip and its animation file only inside the message.
    EXPECT_NE(found.find("scenes/GamePlay.json: /objects/0/children/0 (object "
                         "'Neighbour/NeighbourBody', component Animator): data: animation event "
                         "'stampFoot' at 0 s of clip 'walk' in anim/neighbour.json: no component"),
              std::string::npos)
        << found;
}

// Opening a FIFO to read normally waits until something opens it to write, and here nothing does.
TEST(ContentChecker, AFifoForTheGameplaySceneIsReportedWithoutBlocking) {
    HostileFiles files;
    const fs::path root = files.dir / "content";
    fs::copy(kContent, root, fs::copy_options::recursive);
    fs::remove(root / "scenes/GamePlay.json");
    // Renaming moves the FIFO itself without opening it, so setting up the test cannot block.
    fs::rename(files.fifo, root / "scenes/GamePlay.json");
    // The check runs under a time limit. An empty result means it did not come back, so that is
    // asserted before the report is used.
    const auto report = files.within([&] { return ContentChecker::check(root); });
    ASSERT_TRUE(report.has_value()) << "the check blocked on the FIFO";
    // A path that exists but is a FIFO counts as a missing scene.
    EXPECT_NE(joined(report->problems).find("scenes/GamePlay.json: missing"), std::string::npos)
        << joined(report->problems);
}

// A name inside a fresh temporary folder cannot exist. The whole folder gives one problem, not one
// for each file that would be expected in it, and the count is asserted before the first entry is
// read.
TEST(ContentChecker, AFolderThatIsNotThereIsOneProblem) {
    TempDir dir;
    const auto report = ContentChecker::check(dir.path() / "missing");
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("not a content folder"), std::string::npos);
}

TEST(ContentChecker, AModelFileThatDoesNotLoadIsReported) {
    TempDir dir;
    fs::copy(kContent, dir.path(), fs::copy_options::recursive);
    fs::create_directories(dir.path() / "models");
    // The text begins with the glTF magic but is 16 bytes long, less than the 20 that a binary
    // glTF needs for its header and first chunk header. The loader therefore refuses it for its
    // size.
    std::ofstream(dir.path() / "models" / "broken.glb", std::ios::binary) << "glTF and no more";
    const std::string found = joined(ContentChecker::check(dir.path()).problems);
    EXPECT_NE(found.find("models/broken.glb: Too short data size for glTF Binary"),
              std::string::npos)
        << found;
}

}  // namespace
