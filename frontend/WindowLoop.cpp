#include "frontend/WindowLoop.h"

#include "tools/replay/ReplayPlayer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/AppServices.h"
#include "engine/services/SettingsService.h"
#include "engine/ui/Input.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "frontend/GameServices.h"
#include "frontend/GameSession.h"
#include "frontend/Options.h"
#include "frontend/ProcessMemory.h"
#include "frontend/platform/Settings.h"
#include "frontend/render/PngWriter.h"
#include "frontend/render/RenderTarget.h"

namespace {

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

WindowLoop::WindowLoop(const Options& options, SDL_Window* window, GameSession& session,
                       const Settings& settings, bool fullscreen)
    : options_(options),
      window_(window),
      session_(session),
      world_(session.world()),
      input_(engine::Input::of(world_)),
      lookFinger_(engine::Input::of(world_)),
      fullscreen_(fullscreen),
      pause_(world_),
      mouseLook_(settings.mouseLook),
      mouseSensitivity_(settings.mouseSensitivity) {
    drawable_ = drawableSize(window_);
    session_.setScreenSize(drawable_);
    input_.setWindowSize(windowSize(window_), drawable_);
    // The settings panel's fullscreen switch takes the window there and back at once.
    fullscreenListener_ = world_.system<engine::SettingsService>().addListener(
        [this](const engine::PlayerSettings& s) {
            if (s.fullscreen != fullscreen_) toggleFullscreen();
        });
}

WindowLoop::~WindowLoop() {
    world_.system<engine::SettingsService>().removeListener(fullscreenListener_);
}

int WindowLoop::run(std::ostream& out, std::ostream& err) {
    const int shotFrame = options_.framesGiven ? std::max(1, options_.frames) : 30;
    auto last = Clock::now();
    for (int frame = 1; running_; ++frame) {
        pollEvents();
        if (services_) services_->frame();
        followPointerCapture();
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
        if (replay_ && !replay_->step(world_)) {
            out << "replay ended after " << replay_->played() << " frames; the game is yours\n";
            engine::Input::of(world_).setPlayback(false);
            replay_ = nullptr;
        }
        if (!replay_) world_.step(options_.screenshot ? world_.time().fixedFrameTime() : dt);
        // The pause panel opened by a tap lets go of what was held, as the keys do.
        if (pause_.follow()) releaseInput();
        // The menu's back key asks the program to end.
        if (world_.system<engine::AppServices>().quitRequested()) running_ = false;
        if (options_.screenshot && frame >= shotFrame) {
            saveScreenshot(frame, out, err);
            running_ = false;
        }
        SDL_GL_SwapWindow(window_);
    }
    return status_;
}

void WindowLoop::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            running_ = false;
        } else if (e.type == SDL_WINDOWEVENT) {
            windowEvent(e.window.event);
        } else if (e.type == SDL_APP_WILLENTERBACKGROUND) {
            setFocused(false);
        } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
            setFocused(true);
        } else if (e.type == SDL_CONTROLLERDEVICEADDED) {
            SDL_GameControllerOpen(e.cdevice.which);
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 &&
                   !e.key.repeat) {
            toggleFullscreen();
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F5 &&
                   !e.key.repeat) {
            // The level maker's key: the level again from its files, or their problems shown.
            releaseInput();
            reload_.reload();
        } else {
            // Escape and the back key go to the game like the other keys: its pause panel takes
            // them, and its buttons need the pointer while it is up.
            if (SdlInputMapper::isPause(e) && !pause_.paused()) releaseInput();
            input_.handle(e);
        }
    }
}

void WindowLoop::windowEvent(Uint8 event) {
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setFocused(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setFocused(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            setFocused(false);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            break;
        default:
            break;
    }
}

void WindowLoop::setFocused(bool on) {
    if (!on) releaseInput();
    pause_.setFocused(on);
}

void WindowLoop::releaseInput() {
    lookFinger_.release();
    input_.releaseAll();
}

void WindowLoop::followPointerCapture() {
    const bool capture = mouseLook_ && pause_.playing();
    if (capture == captured_) return;
    captured_ = capture;
    lookFinger_.release();
    input_.setMouseLook(capture, mouseSensitivity_);
    SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
}

void WindowLoop::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void WindowLoop::feedLook(float dt) {
    const engine::Vec2 look = input_.takeLook();
    if (auto* area = look != engine::Vec2(0) || lookFinger_.down()
                         ? world_.system<engine::UiSystem>().lookArea()
                         : nullptr;
        area && area->isActiveAndEnabled() && area->rectTransform()) {
        // Degrees at the default sensitivity back to pixels of finger travel.
        lookFinger_.feed(look / 0.15f * engine::Vec2(1, -1), area->rectTransform()->screenRect(),
                         dt);
    }
}

void WindowLoop::followWindowSize() {
    const engine::Vec2 size = drawableSize(window_);
    if (size != drawable_) {
        drawable_ = size;
        session_.setScreenSize(drawable_);
    }
    input_.setWindowSize(windowSize(window_), drawable_);
}

void WindowLoop::saveScreenshot(int frame, std::ostream& out, std::ostream& err) {
    if (options_.printMemory) out << ProcessMemory::peakLine() << "\n";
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
