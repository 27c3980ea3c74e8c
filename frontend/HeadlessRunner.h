#pragma once
#include <iosfwd>

#include "frontend/Options.h"

namespace engine {
class Engine;
class SceneLoader;
class World;
}  // namespace engine

/// Runs the gameplay scene without a window: loads it, runs the frames at the fixed frame
/// time and reports what was built; with --splash it starts at the splash instead. Returns the
/// process exit code (non-zero on a content error).
class ReplayFile;
class ReplayPlayer;
class ReplayRecorder;

class HeadlessRunner {
public:
    /// With a replay, its frames drive the run (and its start is already in `options`).
    HeadlessRunner(engine::Engine& engine, const Options& options,
                   const ReplayFile* replay = nullptr)
        : engine_(engine), options_(options), replay_(replay) {}
    int run(std::ostream& out, std::ostream& err);

private:
    /// A run that starts in the splash, or in the scene of --scene, rather than in a level.
    int fromScene(engine::World& world, engine::SceneLoader& loader, std::ostream& out,
                  std::ostream& err);

    engine::Engine& engine_;
    Options options_;
    const ReplayFile* replay_;
    ReplayPlayer* player_ = nullptr;
    ReplayRecorder* recorder_ = nullptr;
};
