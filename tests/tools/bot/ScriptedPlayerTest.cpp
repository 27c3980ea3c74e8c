// The shipped bot scripts played on the shipped gameplay scene and levels, as a headless
// `--script` run plays them: each must reach its outcome, with the neighbour's reports in order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ai/AlertComponent.h"
#include "ai/NeighbourController.h"
#include "app/GameComponents.h"
#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/data/Registry.h"
#include "engine/nav/NavAgent.h"
#include "engine/store/KeyValueStore.h"
#include "support/ShippedGame.h"
#include "tools/bot/BotScript.h"
#include "tools/bot/NeighbourWatch.h"
#include "tools/bot/ScriptedPlayer.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(TIPTOE_SOURCE_DIR) / "content";

std::string readScript(const std::string& name) {
    std::ifstream in(kContent / "scripts" / name);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// A seeded gameplay world on one level of the shipped gameplay scene, with a bot playing a
// script in it and the neighbour's reports collected, as a headless `--script` run has them.
struct ScriptRun : ShippedGame {
    LevelSpawner* spawner = nullptr;
    ScriptedPlayer* bot = nullptr;
    std::vector<std::string> lines;

    // `survival`: the survival episode's patrol, as with --survival.
    ScriptRun(int level, const std::string& scriptText, bool survival)
        : ShippedGame(level, survival, 1) {
        if (!error.empty()) return;
        auto parsed = BotScript::parse(scriptText, error);
        if (!parsed) return;
        spawner = ShippedGame::spawner();
        if (!spawner->Player) {
            error = "no spawner with a player in the gameplay scene";
            return;
        }

        engine::SceneObject& botObject = world.createObject("ScriptedBot");
        auto report = [this](const std::string& line) { lines.push_back(line); };
        bot = &botObject.addComponent<ScriptedPlayer>();
        bot->player = spawner->Player;
        bot->report = report;
        bot->setScript(std::move(*parsed));
        bot->reacted = [this](const std::string& state) { recordReaction(state); };
        botObject.addComponent<NeighbourWatch>().report = report;
    }
    bool ok() const { return error.empty() && bot; }
};

// Plays a shipped script on a level and returns every report line; stops two seconds after the
// script ends, or after ten minutes of frames.
std::vector<std::string> play(int level, const std::string& script, bool survival,
                              std::string& error) {
    ScriptRun run(level, readScript(script), survival);
    if (!run.ok()) {
        error = run.error;
        return run.lines;
    }
    double doneAt = -1;
    for (int frame = 0; frame < 60 * 600; ++frame) {
        run.world.step();
        if (doneAt < 0 && run.bot->finished()) doneAt = run.world.time().time();
        if (doneAt >= 0 && run.world.time().time() >= doneAt + 2) break;
    }
    if (doneAt < 0) error = "the script did not finish";
    return run.lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

struct ScriptCase {
    int level;
    // The demo-house scripts are timed on the survival patrol; the program plays the others.
    bool survival;
    const char* script;
    // Each must be part of a report line after the line of the one before.
    std::vector<const char*> inOrder;
    // None may be part of any line.
    std::vector<const char*> never;
};

// Level 1's walk and swipe lessons as the shipped scripts play them first.
constexpr const char* kLessons =
    "walk 0 -6.5\nlook 600 0 0.3\nwait 0.2\ntap InteractButton\nwait 0.1\n";

const std::vector<const char*> kStuck = {"gave up walking", "no joystick", "no active button"};

TEST(ScriptedPlayer, ShippedScriptsReachTheirOutcome) {
    const ScriptCase cases[] = {
        {1,
         false,
         // The lesson leaves the player walking at his running pace and level 1 has no sprint:
         // fleeing across the garden, he is caught there.
         "level1_seen_escape.txt",
         {"bot: in through the front door", "hud: alert message shown",
          "neighbour: sees the player", "neighbour: alert, chasing",
          "bot: back out of the front door", "neighbour: caught the player",
          "game: level lost, caught"},
         {"gave up the chase"}},
        {1,
         false,
         "level1_caught.txt",
         {"bot: in through the front door", "bot: wait in the hall", "neighbour: sees the player",
          "neighbour: alert, chasing", "neighbour: caught the player", "game: level lost, caught",
          "hud: hit overlay shown"},
         {"gave up the chase", "player escaped"}},
        {1,
         false,
         "level1_bath_unseen.txt",
         {"neighbour: settled at waypoint Bath", "bot: in the bathroom in front of him",
          "neighbour: heading to waypoint 3 (Hall)"},
         {"sees the player", "caught", "level lost"}},
        {1,
         false,
         "shot_reaction.txt",
         {"bot: he reacts with IDLE", "neighbour: patrol suspended", "bot: tap DoorOpenButton",
          "bot: he reacts with LookInMirror"},
         {"sees the player", "caught", "level lost"}},
        {2,
         true,
         "chase_escape.txt",
         {"neighbour: sees the player", "neighbour: alert, chasing",
          "neighbour: gave up the chase, player escaped"},
         {"caught", "level lost"}},
        {2,
         true,
         "hide_from_chase.txt",
         {"neighbour: sees the player", "neighbour: alert, chasing",
          "neighbour: gave up the chase, player escaped", "bot: tap HideButton", "player: hidden",
          "player: out of hiding", "bot: walk to (0.0, -8.4)"},
         {"caught", "level lost"}},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        const std::vector<std::string> lines = play(c.level, c.script, c.survival, error);
        ASSERT_EQ(error, "");
        size_t at = 0;
        for (const char* want : c.inOrder) {
            while (at < lines.size() && lines[at].find(want) == std::string::npos)
                ++at;
            ASSERT_LT(at, lines.size()) << "missing, in order: " << want << "\n" << joined(lines);
            ++at;
        }
        std::vector<const char*> never = c.never;
        never.insert(never.end(), kStuck.begin(), kStuck.end());
        for (const std::string& line : lines)
            for (const char* bad : never)
                EXPECT_EQ(line.find(bad), std::string::npos) << line;
    }
}

float flatDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

// The scene once let a chase end at a 5 m path while he could see 7 m: a player he saw between
// the two made the chase give up and the scan see him again in the same frame, every frame, and
// he stood frozen with the chase on. Wherever he first sees the player, in the following second
// he must close in on him, or the chase must end in a catch.
TEST(ScriptedPlayer, NeighbourRunsAtAPlayerHeSeesFromAfar) {
    // Level 1: he leaves the bedroom for the bath a few seconds in and sees the player waiting
    // up the hall from its doorway.
    const struct { float x, z; } standAt[] = {{0, -2.6}, {0, -3}, {0.8, -3.4}, {0, -3.8}};
    for (const auto& at : standAt) {
        char script[160];
        std::snprintf(script, sizeof script,
                      "tap SkipButton\nwait 0.05\n%swalk 0 -6.5\nwalk %.1f %.1f\nwait 8\n",
                      kLessons, at.x, at.z);
        SCOPED_TRACE(script);
        ScriptRun run(1, script, false);
        ASSERT_TRUE(run.ok()) << run.error;
        auto* him = run.world.findObjectOfType<NeighbourController>();
        ASSERT_TRUE(him && him->alert && him->alert->TargetRaycast && him->alert->RaycastPoint &&
                    him->NavAgent);
        const engine::SceneObject& player = *run.spawner->Player;
        auto caught = [&] { return !him->NavAgent->enabled(); };

        for (int frame = 0; frame < 60 * 20 && !him->isAlert; ++frame)
            run.world.step();
        ASSERT_TRUE(him->isAlert) << "never seen\n" << joined(run.lines);
        // As he measures it: from his eyes to the player's chest.
        const float seenFrom = glm::distance(him->alert->TargetRaycast->transform().position(),
                                             him->alert->RaycastPoint->transform().position());
        const engine::Vec3 seenAt = him->transform().position();
        const float gapAtSighting = flatDistance(seenAt, player.transform().position());
        ASSERT_GT(seenFrom, 5.0f) << "the case must start beyond the chase range the scene had";

        for (int frame = 0; frame < 60 && !caught(); ++frame)
            run.world.step();
        const engine::Vec3 now = him->transform().position();
        if (caught()) continue;
        EXPECT_TRUE(him->isAlert) << joined(run.lines);
        EXPECT_GT(flatDistance(now, seenAt), 1.0f) << "he stood still with the chase on";
        EXPECT_LT(flatDistance(now, player.transform().position()), gapAtSighting - 1.0f);
    }
}

// The numbers in report lines that follow `after`, in order ("(x, y, z) looking h": x y z h).
std::vector<float> numbersAfter(const std::string& line, const std::string& after) {
    std::vector<float> out;
    const size_t at = line.find(after);
    if (at == std::string::npos) return out;
    const char* p = line.c_str() + at + after.size();
    while (*p) {
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        if (end != p) {
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

TEST(ScriptedPlayer, HidingInTheWardrobePutsTheEyeInsideAndLookingKeepsItThere) {
    std::string error;
    const auto lines = play(1, "level1_hide.txt", false, error);
    ASSERT_EQ(error, "") << joined(lines);
    // The bedroom wardrobe's hiding point.
    const engine::Vec3 inside{-3.6f, 1.2f, 5.58f};
    std::vector<std::vector<float>> poses;
    for (const auto& line : lines)
        if (auto v = numbersAfter(line, "bot: eye at"); v.size() == 4) poses.push_back(v);
    ASSERT_EQ(poses.size(), 2u) << joined(lines);
    for (const auto& p : poses)
        EXPECT_LT(glm::distance(engine::Vec3(p[0], p[1], p[2]), inside), 0.05f) << joined(lines);
    EXPECT_GT(std::abs(poses[1][3] - poses[0][3]), 10.0f) << "the drag turned the view";
    for (const auto& line : lines)
        for (const char* bad : {"caught", "no active button", "no joystick"})
            EXPECT_EQ(line.find(bad), std::string::npos) << line;
}

TEST(ScriptedPlayer, HeFacesEachWaypointsWayOnArrival) {
    std::string error;
    const auto lines = play(1, "level1_patrol_watch.txt", false, error);
    ASSERT_EQ(error, "") << joined(lines);
    std::set<std::string> settled;
    for (const auto& line : lines) {
        const auto v = numbersAfter(line, "body facing");
        if (v.size() != 2) continue;
        settled.insert(
            line.substr(line.find("waypoint "), line.find(',') - line.find("waypoint ")));
        const float off = std::remainder(v[0] - v[1], 360.0f);
        EXPECT_LE(std::abs(off), 5.0f) << line;
    }
    EXPECT_EQ(settled.size(), 6u) << "every stop of his route\n" << joined(lines);
}

TEST(ScriptedPlayer, TheGardenFenceKeepsThePlayerIn) {
    std::string error;
    const auto lines = play(1, "level1_garden_edge.txt", false, error);
    ASSERT_EQ(error, "") << joined(lines);
    std::vector<std::vector<float>> poses;
    for (const auto& line : lines)
        if (auto v = numbersAfter(line, "bot: eye at"); v.size() == 4) poses.push_back(v);
    ASSERT_EQ(poses.size(), 2u) << joined(lines);
    // The fence stands 6 m out from the house's outer walls: x within +-14.05, z within
    // -12.05..12.05; the eye stays at standing height, on the ground.
    for (const auto& p : poses) {
        EXPECT_GT(p[2], -12.05f) << joined(lines);
        EXPECT_LT(p[0], 14.05f) << joined(lines);
        EXPECT_NEAR(p[1], 1.6f, 0.1f) << "still on the ground";
    }
    EXPECT_LT(poses[0][2], -11.0f) << "he reached the far edge";
    EXPECT_GT(poses[1][0], 13.0f) << "and the side edge";
}

// Caught, he stands at arm's length: at the catch and through his attack after it, his body is
// in view and no part of its render bounds comes inside the camera's near plane.
TEST(ScriptedPlayer, CaughtHeStandsAtArmsLength) {
    std::string error;
    const auto lines = play(1, "level1_caught.txt", false, error);
    ASSERT_EQ(error, "") << joined(lines);
    std::vector<std::vector<float>> catches;
    std::vector<std::vector<float>> afters;
    for (const auto& line : lines) {
        if (auto v = numbersAfter(line, "neighbour: catch at"); !v.empty()) catches.push_back(v);
        if (auto v = numbersAfter(line, "neighbour: stands"); !v.empty()) afters.push_back(v);
    }
    ASSERT_EQ(catches.size(), 1u) << joined(lines);
    ASSERT_EQ(afters.size(), 1u) << joined(lines);
    // Distance to the eye, nearest body depth in front of the camera, the near plane.
    ASSERT_EQ(catches[0].size(), 3u) << joined(lines);
    ASSERT_EQ(afters[0].size(), 2u) << joined(lines);
    const float distance = catches[0][0];
    const float nearPlane = catches[0][2];
    EXPECT_GE(distance, 0.8f) << joined(lines);
    EXPECT_LE(distance, 1.8f) << joined(lines);
    EXPECT_GT(catches[0][1], nearPlane) << "at the catch his body fills the view\n"
                                        << joined(lines);
    EXPECT_GT(afters[0][1], nearPlane) << "his attack reaches into the view\n" << joined(lines);
}

}  // namespace
