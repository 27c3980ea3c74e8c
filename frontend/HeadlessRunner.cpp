#include "frontend/HeadlessRunner.h"

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ai/WayPointMovement.h"
#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "frontend/GameServices.h"
#include "frontend/GameSession.h"
#include "frontend/PlayedSounds.h"
#include "frontend/ProcessMemory.h"
#include "frontend/ScriptedRun.h"
#include "frontend/platform/SettingsFile.h"
#include "player/HintManager.h"
#include "tools/replay/ReplayPlayer.h"
#include "tools/replay/ReplayRecorder.h"

namespace {

std::string describe(const engine::Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

}  // namespace

int HeadlessRunner::fromScene(engine::World& world, engine::SceneLoader& loader, std::ostream& out,
                              std::ostream& err) {
    auto built = loader.buildScene(options_.scene ? *options_.scene
                                                  : "scenes/" + Constant::SCENE::SPLASH + ".json");
    if (!built.ok()) {
        err << built.error << "\n";
        return 1;
    }
    loader.adopt(std::move(built));
    out << "scene " << (options_.scene ? *options_.scene : Constant::SCENE::SPLASH) << "\n";
    if (options_.script || player_)
        return ScriptedRun(options_, recorder_).run(world, nullptr, out, err, player_);
    world.runFrames(options_.frames);
    out << "ran " << options_.frames << " frames (" << world.time().time()
        << " s of game time), in scene " << world.system<engine::SceneManager>().currentSceneName()
        << "\n";
    return 0;
}

int HeadlessRunner::run(std::ostream& out, std::ostream& err) {
    GameSession::resetStatics(options_);
    engine::World world(engine_);
    world.log().echoTo(options_.logEcho(err));
    world.random().seed(options_.seed);
    // Headless runs are the same every time: a scene built in the background arrives at the
    // same frame whatever the machine's speed.
    world.system<engine::SceneManager>().setLockstep(true);
    std::optional<ReplayPlayer> player;
    if (replay_) {
        player.emplace(*replay_);
        player->attach(world);
        player_ = &*player;
    }
    // Declared after the world, so it writes its end line while the world still exists.
    std::optional<ReplayRecorder> recorder;
    if (options_.record) {
        recorder.emplace(*options_.record, GameSession::replayStart(options_));
        std::string error;
        if (!recorder->attach(world, error)) {
            err << error << "\n";
            return 1;
        }
        recorder_ = &*recorder;
    }
    // Headless runs are the same every time: the player's settings only with --settings.
    SettingsFile settings(options_.settingsFile ? *options_.settingsFile : "", err);
    settings.attach(world);
    // Analytics to the data folder, reminders logged; the run's end is the player leaving.
    // A bot run reports them with the game's other changes.
    auto report = [&out, &world](const std::string& line) {
        char at[32];
        std::snprintf(at, sizeof at, "t=%.2f", world.time().time());
        out << at << " game: " << line << "\n";
    };
    GameServices services(world, options_, settings.settings(), false, err,
                          options_.script || replay_
                              ? std::function<void(const std::string&)>(report)
                              : std::function<void(const std::string&)>());

    std::string error;
    engine::SceneLoader loader(world);
    if (options_.startsAtSplash() || options_.scene) return fromScene(world, loader, out, err);
    auto built = loader.buildScene("scenes/" + Constant::SCENE::GAME_PLAY + ".json");
    if (!built.ok()) {
        err << built.error << "\n";
        return 1;
    }
    loader.adopt(std::move(built));

    auto* spawner = world.findObjectOfType<LevelSpawner>();
    if (!spawner) {
        err << "the gameplay scene has no LevelSpawner\n";
        return 1;
    }
    // Starts build the level. A level asked for on the command line that cannot be built is
    // refused before the first frame ends (the spawner's way back to the menu would take the
    // scene away); a stored one the game does not ship goes back to the menu, as in play.
    world.flushStarts();
    LevelData* level = spawner->builtLevel();
    if (!level && options_.level) {
        if (replay_) err << replay_->name << ": line " << replay_->start.levelLine << ": ";
        err << "no level was built for level " << LevelSpawner::currentLevel << "\n";
        return 1;
    }
    int stepped = 0;
    if (level) {
        if (player_)
            player_->step(world);
        else
            world.step();
        stepped = 1;
        out << "level " << LevelSpawner::currentLevel << ": " << level->object().name()
            << (Constant::survivalMode ? " (survival)" : " (normal)") << "\n";
        if (spawner->Neighbor) {
            const auto& t = spawner->Neighbor->transform();
            out << "neighbour at " << describe(t.position()) << " facing " << t.eulerAngles().y
                << " deg\n";
        }
        if (spawner->Player)
            out << "player at " << describe(spawner->Player->transform().position()) << "\n";
        out << "route:";
        for (WayPoint* wp : level->levelWayPoints)
            out << " " << (wp ? wp->object().name() : "(none)");
        out << (level->LoopMovement ? " (loops)" : "") << "\n";
        if (spawner->hintManager) out << "hint: " << spawner->hintManager->shownHint << "\n";
    } else {
        out << "level " << LevelSpawner::currentLevel
            << ": stored, but the game has no such level: back to the menu\n";
    }
    if (options_.script || player_)
        return ScriptedRun(options_, recorder_).run(world, spawner, out, err, player_);

    if (options_.printMemory) {
        double next = 0;
        for (int frame = stepped; frame < options_.frames; ++frame) {
            world.step();
            if (world.time().unscaledTime() + 1e-9 < next) continue;
            out << "memory at t=" << static_cast<long>(world.time().unscaledTime())
                << " s: " << ProcessMemory::residentKiB() << " KiB resident\n";
            next += *options_.printMemory;
        }
    } else if (options_.printSounds) {
        PlayedSounds sounds;
        if (stepped) sounds.report(world, out);
        for (int frame = stepped; frame < options_.frames; ++frame) {
            world.step();
            sounds.report(world, out);
        }
    } else {
        world.runFrames(options_.frames - stepped);
    }
    out << "ran " << options_.frames << " frames (" << world.time().time() << " s of game time)\n";
    // Found again: a scene change takes the first scene's spawner away.
    if (auto* now = world.findObjectOfType<LevelSpawner>(); now && now->Neighbor)
        if (auto* patrol = now->Neighbor->getComponent<WayPointMovement>())
            out << "neighbour's next waypoint: " << patrol->nextLocation << "\n";
    return 0;
}
