// A shipped-game test that fails leaves its run as a replay, and the program playing that replay
// reaches the state the test's game was in.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "core/Constant.h"
#include "engine/ui/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "support/ShippedGame.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kFailing = "FailedRunReplay.DISABLED_FailsOnPurposeAfterAWalk";

/// The program's words for where the player and the neighbour stand at the end of a run.
std::string endLine(engine::World& world) {
    std::string line = "at the end:";
    char buf[160];
    for (const std::string& tag : {Constant::TAG::PLAYER, Constant::TAG::ENEMY})
        if (const engine::SceneObject* o = world.findWithTag(tag)) {
            const engine::Vec3 p = o->transform().position();
            std::snprintf(buf, sizeof buf, " %s at (%.2f, %.2f, %.2f)",
                          tag == Constant::TAG::PLAYER ? "player" : "neighbour", p.x, p.y, p.z);
            line += buf;
        }
    return line;
}

/// Runs `command`, its output (stdout and stderr) in `out`; the exit status.
int run(const std::string& command, std::string& out) {
    out.clear();
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    return ::pclose(pipe);
}

/// The line of `text` that starts with `prefix`, or "".
std::string lineStarting(const std::string& text, const std::string& prefix) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return line;
    return "";
}

}  // namespace

// Run only by the test below, in a process of its own: a walk up level 1's garden path with a
// finger on the stick, printing where the game stands as the program would, then a failure
// once the game is gone.
TEST(FailedRunReplay, DISABLED_FailsOnPurposeAfterAWalk) {
    {
        ShippedGame game(1, false, 7);
        ASSERT_EQ(game.error, "");
        ASSERT_TRUE(game.skipAssistant());
        auto* stick = game.world.findObjectOfType<engine::Joystick>();
        ASSERT_TRUE(stick);
        const engine::Vec2 centre =
            stick->object().getComponent<engine::RectTransform>()->screenRect().center();
        engine::Input& input = engine::Input::of(game.world);
        input.touchDown(1, centre);
        for (int frame = 0; frame < 120; ++frame) {
            input.touchMove(1, centre + engine::Vec2(frame % 40 < 20 ? 10.0f : -10.0f, 60));
            game.world.step(ShippedGame::kDt);
        }
        input.touchUp(1, centre);
        game.seconds(0.5f);
        std::printf("%s\n", endLine(game.world).c_str());
        // What a test sets by hand is not input; the replay says so.
        game.spawner()->Player->transform().setPosition({1, 0, -9});
    }
    // After the game is gone: its replay is written all the same.
    ADD_FAILURE() << "on purpose, to leave the run's replay";
}

TEST(FailedRunReplay, AFailedShippedGameTestLeavesAReplayThatPlaysToTheSameState) {
    const TempDir dir;
    std::string child;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const int status = run("TIPTOE_KEEP_DIR=" + (dir / "kept").string() + " " + self +
                               " --gtest_also_run_disabled_tests --gtest_filter=" + kFailing,
                           child);
    ASSERT_NE(status, 0) << child;
    const std::filesystem::path file = dir / "kept" / (std::string(kFailing) + ".replay");
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << child;
    // The message names the file and the command that plays it, with the direct change.
    EXPECT_NE(child.find("the run's replay: " + file.string()), std::string::npos) << child;
    EXPECT_NE(child.find("tiptoe --replay " + file.string() + " --data-dir"), std::string::npos)
        << child;
    EXPECT_NE(child.find("the test changed the game directly, not through input, after frame"),
              std::string::npos)
        << child;
    const std::string before = lineStarting(child, "at the end:");
    ASSERT_NE(before, "") << child;

    std::string played;
    ASSERT_EQ(run(std::string(TIPTOE_BINARY) + " --headless --replay " + file.string() +
                      " --data-dir " + (dir / "data").string(),
                  played),
              0)
        << played;
    EXPECT_EQ(lineStarting(played, "at the end:"), before) << played;
    // He walked: the end is not where the level put him.
    const std::string start = lineStarting(played, "player at ");
    ASSERT_NE(start, "") << played;
    EXPECT_EQ(before.find(start.substr(0, start.find(')') + 1)), std::string::npos)
        << start << " / " << before;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("the test changed the game directly, not through input: the "
                              "player moved from"),
              std::string::npos)
        << "the direct change noted:\n"
        << text.str();
}
