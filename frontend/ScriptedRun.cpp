#include "frontend/ScriptedRun.h"

#include <cstdio>
#include <filesystem>
#include <ostream>

#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/data/TextQuote.h"
#include "frontend/GamePause.h"
#include "frontend/PlayedSounds.h"
#include "tools/bot/BotScript.h"
#include "tools/bot/MenuWatch.h"
#include "tools/bot/NeighbourWatch.h"
#include "tools/bot/ScriptedPlayer.h"
#include "tools/bot/TutorialWatch.h"
#include "tools/replay/ReplayPlayer.h"
#include "tools/replay/ReplayRecorder.h"

namespace {

// Ten minutes of frames: a script that never ends must not hang the run.
constexpr int kMaxFrames = 60 * 600;
constexpr double kAfterScript = 2.0;

/// Reads the script `name` (or, failing that, the one at that path in the content folder);
/// false with `error` set when neither is a regular file that can be read.
bool readScript(const std::string& name, const std::filesystem::path& contentRoot,
                std::string& text, std::string& error) {
    std::error_code ec;
    std::filesystem::path file = name;
    // A script named relative to the content folder ("scripts/x.txt") also works.
    if (!std::filesystem::exists(file, ec)) file = contentRoot / name;
    if (!std::filesystem::exists(file, ec)) {
        error = "cannot read the script " + engine::TextQuote::of(name, 200);
        return false;
    }
    std::string problem;
    auto read = engine::BoundedFile::read(file, engine::BoundedFile::Kind::Script, problem);
    if (!read) {
        error = engine::TextQuote::of(name, 200) + ": " + problem;
        return false;
    }
    text = std::move(*read);
    return true;
}

/// Where the player and the neighbour stand when the run ends, which a replay of it must match.
void reportEnd(engine::World& world, std::ostream& out) {
    char buf[160];
    out << "at the end:";
    for (const std::string& tag : {Constant::TAG::PLAYER, Constant::TAG::ENEMY})
        if (const engine::SceneObject* o = world.findWithTag(tag)) {
            const engine::Vec3 p = o->transform().position();
            std::snprintf(buf, sizeof buf, " %s at (%.2f, %.2f, %.2f)",
                          tag == Constant::TAG::PLAYER ? "player" : "neighbour", p.x, p.y, p.z);
            out << buf;
        }
    out << "\n";
}

}  // namespace

ScriptedPlayer* ScriptedRun::attach(engine::World& world, LevelSpawner* spawner, std::ostream& out,
                                    std::ostream& err) {
    std::string text;
    std::string error;
    if (!readScript(*options_.script, world.assets().root(), text, error)) {
        err << error << "\n";
        return nullptr;
    }
    auto script = BotScript::parse(text, error);
    if (!script) {
        err << engine::TextQuote::of(*options_.script, 200) << ": " << error << "\n";
        return nullptr;
    }
    if (spawner && !spawner->Player) {
        err << "the gameplay scene has no player for the script\n";
        return nullptr;
    }
    engine::SceneObject& bot = world.createObject("ScriptedBot");
    // The bot plays on across the scenes the game loads (Retry, Next, Home).
    bot.setSurvivesLoad(true);
    auto& player = bot.addComponent<ScriptedPlayer>();
    player.player = spawner ? spawner->Player : nullptr;
    player.report = [&out](const std::string& line) { out << line << "\n" << std::flush; };
    player.setScript(std::move(*script));
    if (recorder_) player.reacted = [r = recorder_](const std::string& state) { r->react(state); };
    watch(bot, out);
    return &player;
}

void ScriptedRun::watch(engine::SceneObject& bot, std::ostream& out) {
    auto print = [&out](const std::string& line) { out << line << "\n" << std::flush; };
    bot.addComponent<NeighbourWatch>().report = print;
    bot.addComponent<MenuWatch>().report = print;
    bot.addComponent<TutorialWatch>().report = print;
}

void ScriptedRun::watchOnly(engine::World& world, std::ostream& out, ReplayPlayer& replay) {
    // The same object as a bot run's, watching the same way, only without the bot: what
    // stages the reactions comes first, where the bot did.
    engine::SceneObject& bot = world.createObject("ScriptedBot");
    bot.setSurvivesLoad(true);
    replay.stageOn(bot);
    watch(bot, out);
}

int ScriptedRun::replay(engine::World& world, ReplayPlayer& player, std::ostream& out) {
    watchOnly(world, out, player);
    const uint64_t before = player.played();
    PlayedSounds sounds;
    GamePause pause(world);
    while (player.step(world)) {
        pause.follow();
        if (options_.printSounds) sounds.report(world, out);
    }
    out << "ran " << player.played() - before << " frames (" << world.time().time()
        << " s of game time)\n";
    reportEnd(world, out);
    return 0;
}

int ScriptedRun::run(engine::World& world, LevelSpawner* spawner, std::ostream& out,
                     std::ostream& err, ReplayPlayer* replay) {
    if (replay) return this->replay(world, *replay, out);
    ScriptedPlayer* bot = attach(world, spawner, out, err);
    if (!bot) return 1;
    ScriptedPlayer& player = *bot;

    const int limit = options_.framesGiven ? options_.frames : kMaxFrames;
    double doneAt = -1;
    int frames = 0;
    PlayedSounds sounds;
    // The pause panel the bot opens is the player leaving the game, as in the window.
    GamePause pause(world);
    while (frames < limit) {
        world.step();
        pause.follow();
        ++frames;
        if (options_.printSounds) sounds.report(world, out);
        if (doneAt < 0 && player.finished()) doneAt = world.time().time();
        if (doneAt >= 0 && world.time().time() >= doneAt + kAfterScript) break;
    }
    out << "ran " << frames << " frames (" << world.time().time() << " s of game time)"
        << (doneAt < 0 ? ", script not finished" : "") << "\n";
    reportEnd(world, out);
    return 0;
}
