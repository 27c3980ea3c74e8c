#pragma once
#include <iosfwd>

#include "frontend/Options.h"

namespace engine {
class World;
}
class LevelSpawner;
class ScriptedPlayer;

/// A headless run driven by a bot script (--script): after the level is built, a hidden object
/// plays the script on the player and reports the neighbour's state changes to `out`, until the
/// script is done plus two seconds of game time, or --frames frames.
class ScriptedRun {
public:
    explicit ScriptedRun(const Options& options) : options_(options) {}
    /// Runs on a world whose level the spawner has built, or (no spawner) on the splash; 0, or
    /// 1 with a message on `err`.
    int run(engine::World& world, LevelSpawner* spawner, std::ostream& out, std::ostream& err);
    /// Reads the script and sets a bot playing it on the spawner's player (with no spawner, as
    /// at the splash, on the player of the first level the game loads), reporting to `out`;
    /// null with a message on `err` when it cannot.
    ScriptedPlayer* attach(engine::World& world, LevelSpawner* spawner, std::ostream& out,
                           std::ostream& err);

private:
    Options options_;
};
