#pragma once
#include <filesystem>
#include <iosfwd>

#include "frontend/Options.h"

namespace engine {
class Engine;
}

class GameSession;
class OffscreenRenderer;

/// The offscreen modes of the program: `--headless --screenshot FILE` renders the gameplay
/// scene with EGL and saves the last frame; `--bench-render` renders it frame after frame and
/// prints frame-time percentiles. Both need no display. Return the process exit code.
class OffscreenRunner {
public:
    OffscreenRunner(engine::Engine& engine, const Options& options,
                    std::filesystem::path shaderFolder)
        : engine_(engine), options_(options), shaders_(std::move(shaderFolder)) {}
    int screenshot(std::ostream& out, std::ostream& err);
    int bench(std::ostream& out, std::ostream& err);

private:
    /// Starts the gameplay scene and an offscreen renderer attached to it; reports and returns
    /// false on failure.
    bool begin(GameSession& session, OffscreenRenderer& offscreen, std::ostream& err) const;

    engine::Engine& engine_;
    Options options_;
    std::filesystem::path shaders_;
};
