#pragma once
#include <string>
#include <string_view>

#include "engine/core/WorldSystem.h"
#include "engine/services/NullUrlOpener.h"

namespace engine {

/// Application-level services of one world: the quit request, opening web addresses, the target
/// frame rate and the application's pause state. Reach it with world.system<AppServices>(). It
/// does no per-frame work. The desktop loop reports focus and background changes through
/// setPaused() and ends after a frame that asked to quit; nothing reads the frame rate yet.
/// Main thread only.
class AppServices : public WorldSystem {
public:
    explicit AppServices(World& world) : WorldSystem(world) {}

    /// Asks the program to end after the current frame.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Opens an http:// or https:// address in the browser. Anything else (file:, javascript:,
    /// ftp://, an empty string, control characters or spaces) is refused and logged; so is an
    /// opener failure. Returns true when the opener took the address.
    bool openUrl(std::string_view url);
    /// True for an address openUrl accepts.
    static bool isOpenableUrl(std::string_view url);
    /// Not owned; it must outlive this service or be replaced first. Null restores the built-in
    /// opener, which starts no browser (headless runs); the desktop game plugs in its own.
    void setUrlOpener(UrlOpener* opener) { opener_ = opener ? opener : &none_; }
    UrlOpener& urlOpener() const { return *opener_; }

    /// Frames per second the desktop loop aims for; -1 means the platform's default (no cap
    /// beyond vertical sync). Values of 0 or below select the default.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : -1; }
    /// Seconds per frame for the target rate, or 0 for no cap.
    float targetFrameInterval() const {
        return targetFrameRate_ > 0 ? 1.0f / static_cast<float>(targetFrameRate_) : 0.0f;
    }

    /// The application was sent to the background (true) or came back (false). Only a change
    /// reaches the components, through World::applicationPause, before this returns; platforms
    /// that report the same state several times deliver it once.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

private:
    NullUrlOpener none_;
    UrlOpener* opener_ = &none_;
    int targetFrameRate_ = -1;
    bool quitRequested_ = false;
    bool paused_ = false;
};

}  // namespace engine
