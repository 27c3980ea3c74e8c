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
#include "engine/ui/Input.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/RectTransform.h"
#include "frontend/GameSession.h"
#include "frontend/PreviewController.h"
#include "frontend/audio/OpenAlAudioBackend.h"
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
    std::vector<std::string> warnings;
    const Settings settings = Settings::load(Settings::defaultFile(), warnings);
    for (const auto& w : warnings)
        err << "warning: " << w << "\n";

    // Touch is fed as touch; the engine makes the primary finger the pointer itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SdlWindow sdl;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        err << "tiptoe: no display to open a window on (" << SDL_GetError() << "); "
            << noDisplayHelp() << "\n";
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    bool fullscreen = options_.fullscreen || settings.fullscreen;
    sdl.window = SDL_CreateWindow(
        "Tiptoe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width, options_.height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
            (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!sdl.window) {
        err << "tiptoe: cannot open a window (" << SDL_GetError() << "); " << noDisplayHelp()
            << "\n";
        return 1;
    }
    sdl.context = SDL_GL_CreateContext(sdl.window);
    if (!sdl.context) {
        err << "tiptoe: no OpenGL 3.3 context (" << SDL_GetError() << "); " << noDisplayHelp()
            << "\n";
        return 1;
    }
    if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);

    GameSession session(engine_, options_);
    std::string error;
    if (!session.start(error)) {
        err << error << "\n";
        return 1;
    }
    engine::World& world = session.world();
    int status = 0;
    {
        GlRenderer renderer(world);
        if (!renderer.init(shaders_, GlslDialect::Desktop330, error)) {
            err << "tiptoe: " << error << "\n";
            return 1;
        }
        renderer.settings().renderScale = options_.renderScale.value_or(settings.renderScale);
        renderer.settings().lighting = options_.lighting.value_or(settings.lighting);
        world.system<engine::RenderSystem>().setBackend(&renderer);
        OpenAlAudioBackend audio;
        if (audio.open(error))
            world.system<engine::AudioSystem>().setBackend(&audio);
        else
            err << "warning: no sound (" << error << ")\n";
        world.system<engine::AudioSystem>().setMasterVolume(settings.masterVolume);

        SdlInputMapper input(engine::Input::of(world));
        VirtualLookFinger lookFinger(engine::Input::of(world));
        input.setMouseLook(settings.mouseLook, settings.mouseSensitivity);
        if (settings.mouseLook) SDL_SetRelativeMouseMode(SDL_TRUE);
        engine::Vec2 drawable = drawableSize(sdl.window);
        session.setScreenSize(drawable);
        input.setWindowSize(windowSize(sdl.window), drawable);

        const int shotFrame = options_.framesGiven ? std::max(1, options_.frames) : 30;
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        bool running = true, paused = false, minimised = false;
        auto setPaused = [&](bool on) {
            if (on == paused) return;
            paused = on;
            if (on) {
                lookFinger.release();
                engine::Input::of(world).releaseAll();
            }
            world.applicationPause(on);
        };
        for (int frame = 1; running; ++frame) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) {
                    running = false;
                } else if (e.type == SDL_WINDOWEVENT) {
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            setPaused(true);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            setPaused(false);
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            minimised = true;
                            setPaused(true);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_SHOWN:
                            minimised = false;
                            break;
                        default:
                            break;
                    }
                } else if (e.type == SDL_APP_WILLENTERBACKGROUND) {
                    setPaused(true);
                } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
                    setPaused(false);
                } else if (e.type == SDL_CONTROLLERDEVICEADDED) {
                    SDL_GameControllerOpen(e.cdevice.which);
                } else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 &&
                           !e.key.repeat) {
                    fullscreen = !fullscreen;
                    SDL_SetWindowFullscreen(sdl.window,
                                            fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                } else {
                    input.handle(e);
                }
            }
            const auto now = Clock::now();
            const float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (minimised) {
                // Nothing to show: wait for the window to come back instead of spinning.
                SDL_WaitEventTimeout(nullptr, 100);
                continue;
            }
            input.tick(dt);
            const engine::Vec2 look = input.takeLook();
            if (PreviewController* walker = session.previewController()) {
                walker->addLook(look);
            } else if (auto* area = look != engine::Vec2(0) || lookFinger.down()
                                        ? world.findObjectOfType<engine::LookArea>()
                                        : nullptr;
                       area && area->isActiveAndEnabled() && area->rectTransform()) {
                // Degrees at the default sensitivity back to pixels of finger travel.
                lookFinger.feed(look / 0.15f * engine::Vec2(1, -1),
                                area->rectTransform()->screenRect(), dt);
            }

            const engine::Vec2 size = drawableSize(sdl.window);
            if (size != drawable) {
                drawable = size;
                session.setScreenSize(drawable);
            }
            input.setWindowSize(windowSize(sdl.window), drawable);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // A screenshot shows frame N of the fixed frame time, the same frame offscreen
            // rendering gives; play uses the measured time.
            world.step(options_.screenshot ? world.time().fixedFrameTime() : dt);

            if (options_.screenshot && frame >= shotFrame) {
                // Read before the swap: the back buffer holds this frame.
                std::vector<uint8_t> rgb;
                const int w = static_cast<int>(drawable.x), h = static_cast<int>(drawable.y);
                RenderTarget::readRgb(w, h, rgb);
                if (PngWriter::write(*options_.screenshot, w, h, rgb, error)) {
                    out << "wrote " << *options_.screenshot << " (" << w << "x" << h
                        << ", window frame " << frame << ")\n";
                } else {
                    err << "tiptoe: " << error << "\n";
                    status = 1;
                }
                running = false;
            }
            SDL_GL_SwapWindow(sdl.window);
        }
        world.system<engine::AudioSystem>().setBackend(nullptr);
        world.system<engine::RenderSystem>().setBackend(nullptr);
    }
    return status;
}
