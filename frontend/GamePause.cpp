/*
 * Reads the panel's state from the world on each call; follow and setFocused both end in tellGame,
 * which passes on only changes.
 */
#include "frontend/GamePause.h"

#include "app/PauseScreen.h"
#include "engine/core/World.h"
#include "engine/services/AppServices.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/UiSystem.h"

bool GamePause::follow() {
    const bool now = paused();
    const bool opened = now && !wasPaused_;
    wasPaused_ = now;
    tellGame();
    return opened;
}

bool GamePause::paused() const {
    // Only an active panel is found: the one that is up.
    return world_.findObjectOfType<PauseScreen>() != nullptr;
}

void GamePause::setFocused(bool focused) {
    focused_ = focused;
    tellGame();
}

bool GamePause::playing() const {
    return !paused() && focused_ && world_.time().timeScale() > 0 &&
           world_.system<engine::UiSystem>().lookArea() != nullptr;
}

void GamePause::tellGame() {
    // Either reason is enough, so closing the panel while the window is unfocused leaves the game
    // paused, and regaining focus under an open panel does too.
    const bool pause = paused() || !focused_;
    if (pause == gameTold_) return;
    gameTold_ = pause;
    world_.system<engine::AppServices>().setPaused(pause);
}
