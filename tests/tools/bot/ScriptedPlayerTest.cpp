// The shipped bot scripts played on the shipped gameplay scene and levels, as a headless
// `--script` run plays them: each must reach its outcome, with the neighbour's reports in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "engine/scene/Storage.h"
#include "engine/store/KeyValueStore.h"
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

// Plays a script on a level of the gameplay scene with a seeded world and returns every report
// line; stops two seconds after the script ends, or after ten minutes of frames.
std::vector<std::string> play(int level, const std::string& script, std::string& error) {
    std::vector<std::string> lines;
    auto parsed = BotScript::parse(readScript(script), error);
    if (!parsed) return lines;
    engine::Storage::use(engine::KeyValueStore::openInMemory());
    Constant::ResetForNewRun();
    Constant::ReplayLevel = level;

    engine::World world;
    world.random().seed(1);
    const engine::SceneLoader loader(world);
    auto built = loader.buildScene("scenes/GamePlay.json");
    if (!built.ok()) {
        error = built.error;
        return lines;
    }
    loader.adopt(std::move(built));
    auto* spawner = world.findObjectOfType<LevelSpawner>();
    if (!spawner || !spawner->Player) {
        error = "no spawner with a player in the gameplay scene";
        return lines;
    }
    world.step();
    if (!spawner->builtLevel()) {
        error = "level " + std::to_string(level) + " was not built";
        return lines;
    }

    engine::SceneObject& bot = world.createObject("ScriptedBot");
    auto report = [&lines](const std::string& line) { lines.push_back(line); };
    auto& player = bot.addComponent<ScriptedPlayer>();
    player.player = spawner->Player;
    player.report = report;
    player.setScript(std::move(*parsed));
    bot.addComponent<NeighbourWatch>().report = report;
    double doneAt = -1;
    for (int frame = 0; frame < 60 * 600; ++frame) {
        world.step();
        if (doneAt < 0 && player.finished()) doneAt = world.time().time();
        if (doneAt >= 0 && world.time().time() >= doneAt + 2) break;
    }
    if (doneAt < 0) error = "the script did not finish";
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

struct ScriptCase {
    int level;
    const char* script;
    // Each must be part of a report line after the line of the one before.
    std::vector<const char*> inOrder;
    // None may be part of any line.
    std::vector<const char*> never;
};

const std::vector<const char*> kStuck = {"gave up walking", "no joystick", "no active button"};

TEST(ScriptedPlayer, ShippedScriptsReachTheirOutcome) {
    registerGameComponents(engine::Registry::global());
    engine::AssetCache::global().setRoot(kContent);
    const ScriptCase cases[] = {
        {1,
         "level1_seen_escape.txt",
         {"bot: in through the front door", "neighbour: sees the player",
          "neighbour: alert, chasing", "bot: back out of the front door",
          "neighbour: gave up the chase, player escaped", "bot: walk to (0.0, -12.0)"},
         {"caught", "level lost"}},
        {1,
         "level1_caught.txt",
         {"bot: in through the front door", "bot: wait in the hall", "neighbour: sees the player",
          "neighbour: alert, chasing", "neighbour: caught the player", "game: level lost, caught"},
         {"gave up the chase", "player escaped"}},
        {2,
         "chase_escape.txt",
         {"neighbour: sees the player", "neighbour: alert, chasing",
          "neighbour: gave up the chase, player escaped"},
         {"caught", "level lost"}},
        {2,
         "hide_from_chase.txt",
         {"neighbour: sees the player", "neighbour: alert, chasing",
          "neighbour: gave up the chase, player escaped", "bot: tap HideButton", "player: hidden",
          "player: out of hiding", "bot: walk to (0.0, -12.0)"},
         {"caught", "level lost"}},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        const std::vector<std::string> lines = play(c.level, c.script, error);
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

}  // namespace
