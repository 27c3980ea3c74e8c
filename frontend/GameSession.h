#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "frontend/Options.h"
#include "tools/replay/ReplayFile.h"

namespace engine {
class Engine;
class World;
}  // namespace engine

/// The running game for a window or an offscreen renderer: a world of the program's engine with
/// the splash (Options::startsAtSplash) or the gameplay scene loaded and started.
class GameSession {
public:
    GameSession(engine::Engine& engine, const Options& options);
    ~GameSession();

    /// Puts the game's statics back to the program's start for a run of `options`: the normal
    /// episode unless --survival, and the level of --level.
    static void resetStatics(const Options& options);
    /// How a run of `options` starts, as a replay of it records.
    static ReplayFile::Start replayStart(const Options& options);

    /// Loads the first scene; false with the loader's message in `error`, or when the level
    /// of --level cannot be built.
    bool start(std::string& error);
    engine::World& world() { return *world_; }
    /// Tells the render and UI systems the drawable size in pixels.
    void setScreenSize(engine::Vec2 pixels);

private:
    Options options_;
    std::unique_ptr<engine::World> world_;
};
