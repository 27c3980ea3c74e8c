#include "frontend/DesktopApp.h"

#include <cstdio>
#include <functional>
#include <optional>

#include "engine/scene/SceneManager.h"
#include "tools/replay/ReplayPlayer.h"
#include "tools/replay/ReplayRecorder.h"

#include <SDL.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "core/LevelSpawner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/AppServices.h"
#include "engine/services/SettingsService.h"
#include "frontend/GameServices.h"
#include "frontend/GameSession.h"
#include "frontend/ScriptedRun.h"
#include "frontend/WindowLoop.h"
#include "frontend/audio/OpenAlAudioBackend.h"
#include "frontend/platform/PosixUrlOpener.h"
#include "frontend/platform/Settings.h"
#include "frontend/platform/SettingsFile.h"
#include "frontend/render/GlRenderer.h"
#include "tools/bot/ScriptedPlayer.h"

namespace {

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~SdlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

/// SDL with a resizable OpenGL 3.3 core window; false with the reason on `err`.
bool openWindow(SdlWindow& sdl, const Options& options, bool fullscreen, std::ostream& err) {
    // Touch is fed as touch; the engine makes the primary finger the pointer itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        err << "tiptoe: no display to open a window on (" << SDL_GetError() << "); "
            << DesktopApp::noDisplayHelp() << "\n";
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Model outlines mask the model's own pixels in the stencil.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    sdl.window = SDL_CreateWindow(
        "Tiptoe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
            (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!sdl.window) {
        err << "tiptoe: cannot open a window (" << SDL_GetError() << "); "
            << DesktopApp::noDisplayHelp() << "\n";
        return false;
    }
    sdl.context = SDL_GL_CreateContext(sdl.window);
    if (!sdl.context) {
        err << "tiptoe: no OpenGL 3.3 context (" << SDL_GetError() << "); "
            << DesktopApp::noDisplayHelp() << "\n";
        return false;
    }
    return true;
}

void useSwapInterval(bool vsync) {
    // Adaptive vsync where the driver has it.
    if (vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!vsync) SDL_GL_SetSwapInterval(0);
}

}  // namespace

const char* DesktopApp::noDisplayHelp() {
    return "run without a window with `tiptoe --headless` (add --screenshot out.png to render "
           "offscreen), or in a virtual display with `xvfb-run -a tiptoe`";
}

bool DesktopApp::desktopSessionFor(const char* display, const char* waylandDisplay,
                                   const char* videoDriver) {
    auto set = [](const char* v) { return v && *v; };
    // A driver chosen by hand (kmsdrm, offscreen...) is the user's to try; X11 and Wayland need
    // their display. Without this, SDL falls through to whatever other driver it finds.
    if (set(videoDriver)) {
        const std::string driver = videoDriver;
        if (driver == "x11") return set(display);
        if (driver == "wayland") return set(waylandDisplay);
        return true;
    }
    return set(display) || set(waylandDisplay);
}

int DesktopApp::run(std::ostream& out, std::ostream& err) {
    if (!desktopSessionFor(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                           std::getenv("SDL_VIDEODRIVER"))) {
        err << "tiptoe: no display to open a window on; " << noDisplayHelp() << "\n";
        return 1;
    }
    SettingsFile settingsFile(options_.settingsFile ? std::filesystem::path(*options_.settingsFile)
                                                    : Settings::defaultFile(),
                              err);
    const Settings& settings = settingsFile.settings();
    const bool fullscreen = options_.fullscreen || settings.fullscreen;
    SdlWindow sdl;
    if (!openWindow(sdl, options_, fullscreen, err)) return 1;
    useSwapInterval(settings.vsync);

    GameSession session(engine_, options_);
    session.world().log().echoTo(options_.logEcho(err));
    // A recorded or replayed run builds its background scenes in lockstep, as headless runs do.
    if (options_.record || replay_)
        session.world().system<engine::SceneManager>().setLockstep(true);
    // Before the scene starts, so its start finds the player's settings.
    settingsFile.attach(session.world());
    std::string error;
    if (!session.start(error)) {
        err << error << "\n";
        return 1;
    }
    engine::World& world = session.world();
    // Analytics to the data folder, reminders to the desktop; leaving the loop is leaving.
    // A replay prints the game's changes as a headless bot run does.
    auto report = [&out, &world](const std::string& line) {
        char at[32];
        std::snprintf(at, sizeof at, "t=%.2f", world.time().time());
        out << at << " game: " << line << "\n";
    };
    GameServices services(world, options_, settings, true, err,
                          replay_ ? std::function<void(const std::string&)>(report)
                                  : std::function<void(const std::string&)>());
    // A bot script plays in the window too, through the same input the window feeds.
    ScriptedPlayer* bot = nullptr;
    if (options_.script) {
        auto* spawner = world.findObjectOfType<LevelSpawner>();
        if ((!spawner && !options_.startsAtSplash()) ||
            !(bot = ScriptedRun(options_).attach(world, spawner, out, err))) {
            if (!spawner) err << "tiptoe: the gameplay scene has no LevelSpawner\n";
            return 1;
        }
    }
    GlRenderer renderer(world);
    if (!startRenderer(renderer, world, settings, error)) {
        err << "tiptoe: " << error << "\n";
        return 1;
    }
    OpenAlAudioBackend audio;
    startSound(audio, world, err);
    // Links the game opens go to the desktop's browser.
    PosixUrlOpener browser;
    world.system<engine::AppServices>().setUrlOpener(&browser);
    // The panel's lighting choice reaches the renderer at once, unless --lighting fixed it.
    auto& service = world.system<engine::SettingsService>();
    const uint32_t lighting = service.addListener([&](const engine::PlayerSettings& s) {
        if (!options_.lighting)
            renderer.settings().lighting =
                lightingModeNamed(s.lighting).value_or(LightingMode::Auto);
    });
    std::optional<ReplayPlayer> player;
    if (replay_) {
        player.emplace(*replay_);
        player->attach(world);
        // As headless: a level's first frame is stepped before the reports start.
        if (!options_.startsAtSplash()) player->step(world);
        ScriptedRun::watchOnly(world, out, *player);
    }
    std::optional<ReplayRecorder> recorder;
    if (options_.record) {
        recorder.emplace(*options_.record, GameSession::replayStart(options_));
        if (!recorder->attach(world, error)) {
            err << "tiptoe: " << error << "\n";
            return 1;
        }
        // The reactions the bot stages are kept with the input.
        if (bot) bot->reacted = [r = &*recorder](const std::string& state) { r->react(state); };
    }
    WindowLoop loop(options_, sdl.window, session, settings, fullscreen);
    loop.setServices(&services);
    if (player) loop.setReplay(&*player);
    const int status = loop.run(out, err);
    if (recorder) recorder->finish();
    service.removeListener(lighting);
    settingsFile.detach();
    world.system<engine::AppServices>().setUrlOpener(nullptr);
    world.system<engine::AudioSystem>().setBackend(nullptr);
    world.system<engine::RenderSystem>().setBackend(nullptr);
    return status;
}

bool DesktopApp::startRenderer(GlRenderer& renderer, engine::World& world, const Settings& settings,
                               std::string& error) const {
    if (!renderer.init(shaders_, GlslDialect::Desktop330, error)) return false;
    renderer.settings().renderScale = options_.renderScale.value_or(settings.renderScale);
    renderer.settings().lighting = options_.lighting.value_or(settings.lighting);
    world.system<engine::RenderSystem>().setBackend(&renderer);
    return true;
}

void DesktopApp::startSound(OpenAlAudioBackend& audio, engine::World& world, std::ostream& err) {
    std::string error;
    if (audio.open(error))
        world.system<engine::AudioSystem>().setBackend(&audio);
    else
        err << "warning: no sound (" << error << ")\n";
    // The volumes are the settings file's, applied when it was attached: a new backend takes
    // the master volume from the audio system.
}
