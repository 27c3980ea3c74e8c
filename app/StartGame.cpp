/*
 * Starts a normal game, clearing the static survival flag before requesting the gameplay scene so
 * it is already false during loading.
 */
#include "app/StartGame.h"

#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

void StartGame::OnPlayPressed() {
    Constant::survivalMode = false;
    world().system<engine::SceneManager>().loadScene(Constant::SCENE::GAME_PLAY);
}

void StartGame::describe(engine::Description<StartGame>& d) {
    d.op("OnPlayPressed", &StartGame::OnPlayPressed);
}
