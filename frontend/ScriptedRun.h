#pragma once
#include <iosfwd>

#include "frontend/Options.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine
class LevelSpawner;
class ReplayPlayer;
class ReplayRecorder;
class ScriptedPlayer;

/// A headless run driven by a bot script (--script): after the level is built, a hidden object
/// plays the script on the player and reports the neighbour's state changes to `out`, until the
/// script is done plus two seconds of game time, or --frames frames. With a replay instead of
/// a script, the replay's frames drive the run and the same reports are printed (the bot's own
/// lines aside), until its last frame.
class ScriptedRun {
public:
    /// With a recorder, the reactions the bot stages are recorded with the run's input.
    explicit ScriptedRun(const Options& options, ReplayRecorder* recorder = nullptr)
        : options_(options), recorder_(recorder) {}
    /// Runs on a world whose level the spawner has built, or (no spawner) on the splash; 0, or
    /// 1 with a message on `err`.
    int run(engine::World& world, LevelSpawner* spawner, std::ostream& out, std::ostream& err,
            ReplayPlayer* replay = nullptr);
    /// Reads the script and sets a bot playing it on the spawner's player (with no spawner, as
    /// at the splash, on the player of the first level the game loads), reporting to `out`;
    /// null with a message on `err` when it cannot.
    ScriptedPlayer* attach(engine::World& world, LevelSpawner* spawner, std::ostream& out,
                           std::ostream& err);

    /// The bot's hidden object with only its reports of the neighbour's and the menu's changes,
    /// for a replay, which plays the bot's input without the bot, and stages the reactions the
    /// bot staged where the bot stood.
    static void watchOnly(engine::World& world, std::ostream& out, ReplayPlayer& replay);

private:
    /// The reports of the neighbour's and the menu's changes, on the bot's hidden object.
    static void watch(engine::SceneObject& bot, std::ostream& out);
    int replay(engine::World& world, ReplayPlayer& player, std::ostream& out);

    Options options_;
    ReplayRecorder* recorder_ = nullptr;
};
