#pragma once
#include <filesystem>
#include <iosfwd>

#include "frontend/Options.h"

namespace engine {
class Engine;
}

/// The game in a window: SDL2 with an OpenGL 3.3 core context (vsync, resizable, F11 for
/// fullscreen), the GL renderer, OpenAL sound and SDL input, stepping the world by the measured
/// frame time. Losing focus or being minimised pauses the application; with --screenshot it
/// saves frame N from the window and closes. Returns the process exit code.
class DesktopApp {
public:
    DesktopApp(engine::Engine& engine, const Options& options, std::filesystem::path shaderFolder)
        : engine_(engine), options_(options), shaders_(std::move(shaderFolder)) {}
    int run(std::ostream& out, std::ostream& err);

    /// The one line printed when no window can be opened.
    static const char* noDisplayHelp();
    /// Whether a window can be asked for, from $DISPLAY, $WAYLAND_DISPLAY and $SDL_VIDEODRIVER.
    static bool desktopSessionFor(const char* display, const char* waylandDisplay,
                                  const char* videoDriver);

private:
    engine::Engine& engine_;
    Options options_;
    std::filesystem::path shaders_;
};
