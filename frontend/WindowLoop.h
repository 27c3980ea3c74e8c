#pragma once
#include <SDL.h>

#include <chrono>
#include <iosfwd>

#include "engine/core/Math.h"
#include "frontend/GamePause.h"
#include "frontend/LevelReload.h"
#include "frontend/platform/SdlInputMapper.h"
#include "frontend/platform/VirtualLookFinger.h"

namespace engine {
class World;
}
class GameServices;
class GameSession;
class ReplayPlayer;
struct Options;
struct Settings;

/// The frame loop of the game in an open window: events, look input, the window's size, the
/// world's step, and the screenshot that ends a --screenshot run. Escape, the back key or a
/// controller's Start open the game's pause panel and resume from it (GamePause follows it);
/// losing focus or being minimised pauses the application. F5 reloads the level from the
/// content files (LevelReload). With mouse look on, the pointer is
/// captured while the game is played and free while it is paused or a panel wants it.
class WindowLoop {
public:
    WindowLoop(const Options& options, SDL_Window* window, GameSession& session,
               const Settings& settings, bool fullscreen);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    /// Reminders that fall due are shown from the loop, even while minimised.
    void setServices(GameServices* services) { services_ = services; }
    /// The replay's frames step the world, at their recorded time steps, in place of the
    /// window's input and clock; after its last frame the window's input plays on.
    void setReplay(ReplayPlayer* replay) { replay_ = replay; }
    /// Runs until the window is closed or the screenshot is saved; the exit code.
    int run(std::ostream& out, std::ostream& err);

private:
    using Clock = std::chrono::steady_clock;

    void pollEvents();
    void windowEvent(Uint8 event);
    void setFocused(bool on);
    /// Captures the pointer for mouse look, or frees it, as the game's state asks.
    void followPointerCapture();
    void releaseInput();
    void toggleFullscreen();
    /// Mouse and stick look drag a virtual finger over the look area, like a thumb on a touch
    /// screen.
    void feedLook(float dt);
    void followWindowSize();
    void saveScreenshot(int frame, std::ostream& out, std::ostream& err);

    const Options& options_;
    SDL_Window* window_;
    GameSession& session_;
    GameServices* services_ = nullptr;
    ReplayPlayer* replay_ = nullptr;
    engine::World& world_;
    SdlInputMapper input_;
    VirtualLookFinger lookFinger_;
    engine::Vec2 drawable_{0};
    bool fullscreen_;
    bool running_ = true;
    GamePause pause_;
    LevelReload reload_{world_};
    bool mouseLook_;
    float mouseSensitivity_;
    bool captured_ = false;
    bool minimised_ = false;
    int status_ = 0;
    uint32_t fullscreenListener_ = 0;
};
