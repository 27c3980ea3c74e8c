#pragma once

namespace engine {
class World;
}

/// The game's pause as the window sees it. Pausing is the game's own: Escape, the back key and
/// a controller's Start or Back reach it as keys, and its pause panel stops time
/// (PauseScreen). This follows the panel: while it is up, or the window has lost focus, the
/// game is told it is paused (AppServices::setPaused). The pointer belongs to mouse look only
/// while the game is played: no pause panel, focused, time running and a look area there to
/// turn the view with, since panels and tutorials stop time or take the look area away and
/// need the pointer.
class GamePause {
public:
    explicit GamePause(engine::World& world) : world_(world) {}

    /// Once a frame: tells the game when its pause changed. True on the frame the pause panel
    /// came up.
    bool follow();
    /// Whether the game's pause panel is up.
    bool paused() const;
    void setFocused(bool focused);
    /// Whether the pointer should be captured for mouse look now.
    bool playing() const;

private:
    void tellGame();

    engine::World& world_;
    bool focused_ = true;
    bool gameTold_ = false;
    bool wasPaused_ = false;
};
