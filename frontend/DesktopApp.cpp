#include "frontend/DesktopApp.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/AppServices.h"
#include "engine/ui/Input.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "frontend/GameSession.h"
#include "frontend/audio/OpenAlAudioBackend.h"
#include "frontend/platform/PosixUrlOpener.h"
#include "frontend/platform/SdlInputMapper.h"
#include "frontend/platform/Settings.h"
#include "frontend/platform/VirtualLookFinger.h"
#include "frontend/render/GlRenderer.h"
#include "frontend/render/PngWriter.h"
#include "frontend/render/RenderTarget.h"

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

engine::Vec2 drawableSize(SDL_Window* w) {
    int x = 0, y = 0;
    SDL_GL_GetDrawableSize(w, &x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

engine::Vec2 windowSize(SDL_Window* w) {
    int x = 0, y = 0;
    SDL_GetWindowSize(w, &x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

Settings loadSettings(std::ostream& err) {
    std::vector<std::string> warnings;
    Settings settings = Settings::load(Settings::defaultFile(), warnings);
    for (const auto& w : warnings)
        err << "warning: " << w << "\n";
    return settings;
}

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

/// The frame loop of a game in an open window: events, look input, the window's size, the
/// world's step and the screenshot that ends a --screenshot run.
class WindowLoop {
public:
    WindowLoop(const Options& options, SDL_Window* window, GameSession& session,
               const Settings& settings, bool fullscreen)
        : options_(options),
          window_(window),
          session_(session),
          world_(session.world()),
          input_(engine::Input::of(world_)),
          lookFinger_(engine::Input::of(world_)),
          fullscreen_(fullscreen) {
        input_.setMouseLook(settings.mouseLook, settings.mouseSensitivity);
        if (settings.mouseLook) SDL_SetRelativeMouseMode(SDL_TRUE);
        drawable_ = drawableSize(window_);
        session_.setScreenSize(drawable_);
        input_.setWindowSize(windowSize(window_), drawable_);
    }

    /// Runs until the window is closed or the screenshot is saved; the exit code.
    int run(std::ostream& out, std::ostream& err) {
        const int shotFrame = options_.framesGiven ? std::max(1, options_.frames) : 30;
        auto last = Clock::now();
        for (int frame = 1; running_; ++frame) {
            pollEvents();
            const auto now = Clock::now();
            const float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (minimised_) {
                // Nothing to show: wait for the window to come back instead of spinning.
                SDL_WaitEventTimeout(nullptr, 100);
                continue;
            }
            input_.tick(dt);
            feedLook(dt);
            followWindowSize();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // A screenshot shows frame N of the fixed frame time, the same frame offscreen
            // rendering gives; play uses the measured time.
            world_.step(options_.screenshot ? world_.time().fixedFrameTime() : dt);
            if (options_.screenshot && frame >= shotFrame) {
                saveScreenshot(frame, out, err);
                running_ = false;
            }
            SDL_GL_SwapWindow(window_);
        }
        return status_;
    }

private:
    using Clock = std::chrono::steady_clock;

    void pollEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                running_ = false;
            } else if (e.type == SDL_WINDOWEVENT) {
                windowEvent(e.window.event);
            } else if (e.type == SDL_APP_WILLENTERBACKGROUND) {
                setPaused(true);
            } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
                setPaused(false);
            } else if (e.type == SDL_CONTROLLERDEVICEADDED) {
                SDL_GameControllerOpen(e.cdevice.which);
            } else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 &&
                       !e.key.repeat) {
                toggleFullscreen();
            } else {
                input_.handle(e);
            }
        }
    }

    void windowEvent(Uint8 event) {
        switch (event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                setPaused(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                setPaused(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised_ = true;
                setPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                minimised_ = false;
                break;
            default:
                break;
        }
    }

    void setPaused(bool on) {
        if (on == paused_) return;
        paused_ = on;
        if (on) {
            lookFinger_.release();
            engine::Input::of(world_).releaseAll();
        }
        world_.applicationPause(on);
    }

    void toggleFullscreen() {
        fullscreen_ = !fullscreen_;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }

    /// Mouse and stick look drag a virtual finger over the look area, like a thumb on a touch
    /// screen.
    void feedLook(float dt) {
        const engine::Vec2 look = input_.takeLook();
        if (auto* area = look != engine::Vec2(0) || lookFinger_.down()
                             ? world_.system<engine::UiSystem>().lookArea()
                             : nullptr;
            area && area->isActiveAndEnabled() && area->rectTransform()) {
            // Degrees at the default sensitivity back to pixels of finger travel.
            lookFinger_.feed(look / 0.15f * engine::Vec2(1, -1),
                             area->rectTransform()->screenRect(), dt);
        }
    }

    void followWindowSize() {
        const engine::Vec2 size = drawableSize(window_);
        if (size != drawable_) {
            drawable_ = size;
            session_.setScreenSize(drawable_);
        }
        input_.setWindowSize(windowSize(window_), drawable_);
    }

    void saveScreenshot(int frame, std::ostream& out, std::ostream& err) {
        // Read before the swap: the back buffer holds this frame.
        std::vector<uint8_t> rgb;
        const int w = static_cast<int>(drawable_.x), h = static_cast<int>(drawable_.y);
        RenderTarget::readRgb(w, h, rgb);
        std::string error;
        if (PngWriter::write(*options_.screenshot, w, h, rgb, error)) {
            out << "wrote " << *options_.screenshot << " (" << w << "x" << h << ", window frame "
                << frame << ")\n";
        } else {
            err << "tiptoe: " << error << "\n";
            status_ = 1;
        }
    }

    const Options& options_;
    SDL_Window* window_;
    GameSession& session_;
    engine::World& world_;
    SdlInputMapper input_;
    VirtualLookFinger lookFinger_;
    engine::Vec2 drawable_{0};
    bool fullscreen_;
    bool running_ = true;
    bool paused_ = false;
    bool minimised_ = false;
    int status_ = 0;
};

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
    const Settings settings = loadSettings(err);
    const bool fullscreen = options_.fullscreen || settings.fullscreen;
    SdlWindow sdl;
    if (!openWindow(sdl, options_, fullscreen, err)) return 1;
    useSwapInterval(settings.vsync);

    GameSession session(options_);
    session.world().log().echoTo(options_.logEcho(err));
    std::string error;
    if (!session.start(error)) {
        err << error << "\n";
        return 1;
    }
    engine::World& world = session.world();
    GlRenderer renderer(world);
    if (!startRenderer(renderer, world, settings, error)) {
        err << "tiptoe: " << error << "\n";
        return 1;
    }
    OpenAlAudioBackend audio;
    startSound(audio, world, settings, err);
    // Links the game opens go to the desktop's browser.
    PosixUrlOpener browser;
    world.system<engine::AppServices>().setUrlOpener(&browser);
    const int status =
        WindowLoop(options_, sdl.window, session, settings, fullscreen).run(out, err);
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

void DesktopApp::startSound(OpenAlAudioBackend& audio, engine::World& world,
                            const Settings& settings, std::ostream& err) {
    std::string error;
    if (audio.open(error))
        world.system<engine::AudioSystem>().setBackend(&audio);
    else
        err << "warning: no sound (" << error << ")\n";
    world.system<engine::AudioSystem>().setMasterVolume(settings.masterVolume);
}
