#include "frontend/ScriptedRun.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "core/LevelSpawner.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "frontend/PlayedSounds.h"
#include "tools/bot/BotScript.h"
#include "tools/bot/NeighbourWatch.h"
#include "tools/bot/ScriptedPlayer.h"

namespace {

// Ten minutes of frames: a script that never ends must not hang the run.
constexpr int kMaxFrames = 60 * 600;
constexpr double kAfterScript = 2.0;

bool readFile(const std::string& name, const std::filesystem::path& contentRoot,
              std::string& text) {
    std::ifstream in(name);
    if (!in) {
        // A script named relative to the content folder ("scripts/x.txt") also works.
        in.open(contentRoot / name);
        if (!in) return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

}  // namespace

ScriptedPlayer* ScriptedRun::attach(engine::World& world, LevelSpawner& spawner, std::ostream& out,
                                    std::ostream& err) {
    std::string text;
    if (!readFile(*options_.script, world.assets().root(), text)) {
        err << "cannot read the script " << *options_.script << "\n";
        return nullptr;
    }
    std::string error;
    auto script = BotScript::parse(text, error);
    if (!script) {
        err << *options_.script << ": " << error << "\n";
        return nullptr;
    }
    if (!spawner.Player) {
        err << "the gameplay scene has no player for the script\n";
        return nullptr;
    }
    engine::SceneObject& bot = world.createObject("ScriptedBot");
    auto print = [&out](const std::string& line) { out << line << "\n" << std::flush; };
    auto& player = bot.addComponent<ScriptedPlayer>();
    player.player = spawner.Player;
    player.report = print;
    player.setScript(std::move(*script));
    bot.addComponent<NeighbourWatch>().report = print;
    return &player;
}

int ScriptedRun::run(engine::World& world, LevelSpawner& spawner, std::ostream& out,
                     std::ostream& err) {
    ScriptedPlayer* bot = attach(world, spawner, out, err);
    if (!bot) return 1;
    ScriptedPlayer& player = *bot;

    const int limit = options_.framesGiven ? options_.frames : kMaxFrames;
    double doneAt = -1;
    int frames = 0;
    PlayedSounds sounds;
    while (frames < limit) {
        world.step();
        ++frames;
        if (options_.printSounds) sounds.report(world, out);
        if (doneAt < 0 && player.finished()) doneAt = world.time().time();
        if (doneAt >= 0 && world.time().time() >= doneAt + kAfterScript) break;
    }
    out << "ran " << frames << " frames (" << world.time().time() << " s of game time)"
        << (doneAt < 0 ? ", script not finished" : "") << "\n";
    return 0;
}
