#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>

#include "frontend/Options.h"

namespace engine {
class Engine;
class World;
}  // namespace engine
class GlRenderer;
class OpenAlAudioBackend;
struct Settings;

/// The game in a window: SDL2 with an OpenGL 3.3 core context (vsync, resizable, F11 for
/// fullscreen), the GL renderer, OpenAL sound and SDL input, stepping the world by the measured
/// frame time. Losing focus or being minimised pauses the application; with --screenshot it
/// saves frame N from the window and closes. Returns the process exit code.
class ReplayFile;

class DesktopApp {
public:
    /// With a replay, its frames drive the window's first frames (see WindowLoop::setReplay).
    DesktopApp(engine::Engine& engine, const Options& options, std::filesystem::path shaderFolder,
               const ReplayFile* replay = nullptr)
        : engine_(engine), options_(options), shaders_(std::move(shaderFolder)), replay_(replay) {}
    int run(std::ostream& out, std::ostream& err);

    /// The one line printed when no window can be opened.
    static const char* noDisplayHelp();
    /// Whether a window can be asked for, from $DISPLAY, $WAYLAND_DISPLAY and $SDL_VIDEODRIVER.
    static bool desktopSessionFor(const char* display, const char* waylandDisplay,
                                  const char* videoDriver);

private:
    engine::Engine& engine_;
    /// Loads the shaders and applies the render settings, then draws the world with it.
    bool startRenderer(GlRenderer& renderer, engine::World& world, const Settings& settings,
                       std::string& error) const;
    /// Plays the world's sound through OpenAL; without a device the game runs silent.
    static void startSound(OpenAlAudioBackend& audio, engine::World& world, std::ostream& err);

    Options options_;
    std::filesystem::path shaders_;
    const ReplayFile* replay_;
};
