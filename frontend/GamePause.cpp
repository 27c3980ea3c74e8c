#include "frontend/GamePause.h"

#include "engine/core/World.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/UiSystem.h"

void GamePause::toggle() {
    paused_ = !paused_;
    if (paused_) {
        resumeScale_ = world_.time().timeScale();
        world_.time().setTimeScale(0);
    } else {
        world_.time().setTimeScale(resumeScale_);
    }
    tellGame();
}

void GamePause::setFocused(bool focused) {
    focused_ = focused;
    tellGame();
}

bool GamePause::playing() const {
    return !paused_ && focused_ && world_.time().timeScale() > 0 &&
           world_.system<engine::UiSystem>().lookArea() != nullptr;
}

void GamePause::tellGame() {
    const bool pause = paused_ || !focused_;
    if (pause == gameTold_) return;
    gameTold_ = pause;
    world_.applicationPause(pause);
}
