#include "app/PauseKey.h"

#include "app/PauseScreen.h"
#include "app/SettingsPanel.h"
#include "core/Constant.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Input.h"
#include "player/HUD.h"

void PauseKey::update() {
    const engine::Input& input = engine::Input::of(world());
    if (!input.keyPressed(engine::Key::Escape) && !input.keyPressed(engine::Key::Back)) return;
    // The settings panel over the pause panel takes the key itself.
    for (const SettingsPanel* settings : world().findObjectsOfType<SettingsPanel>())
        if (settings->takesBackKey()) return;
    HUD* hud = object().getComponent<HUD>();
    if (!hud || !hud->PauseScreen || Constant::LevelWinFailDone) return;
    if (hud->PauseScreen->activeInHierarchy()) {
        if (auto* panel = hud->PauseScreen->getComponent<PauseScreen>()) panel->OnResumePressed();
    } else if (pauseButton && pauseButton->activeInHierarchy()) {
        // Only where the pause button could be pressed: not under the level's description.
        hud->OnPausePressed();
    }
}

void PauseKey::describe(engine::Description<PauseKey>& d) {
    d.field("pauseButton", &PauseKey::pauseButton);
}
