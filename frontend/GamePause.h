#pragma once

namespace engine {
class World;
}

/// Pausing the game in a window. The player's pause (Escape, the back key, a controller's
/// Start) stops time and tells the game it is paused (World::applicationPause); the same again
/// resumes at the time scale the game had. The window losing focus also tells the game it is
/// paused, without stopping time. The pointer belongs to mouse look only while the game is
/// played: not paused, focused, time running and a look area there to turn the view with, since
/// panels and tutorials stop time or take the look area away and need the pointer.
class GamePause {
public:
    explicit GamePause(engine::World& world) : world_(world) {}

    void toggle();
    bool paused() const { return paused_; }
    void setFocused(bool focused);
    /// Whether the pointer should be captured for mouse look now.
    bool playing() const;

private:
    void tellGame();

    engine::World& world_;
    bool paused_ = false;
    bool focused_ = true;
    bool gameTold_ = false;
    float resumeScale_ = 1;
};
