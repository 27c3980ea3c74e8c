#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Escape and the back key, on the HUD's object: a press opens the pause panel
/// (HUD.OnPausePressed) while the HUD's pause button is there to press, and resumes
/// (PauseScreen.OnResumePressed) while the panel is up. Nothing once the level is won or lost,
/// nor while a settings panel is open (it closes on the key itself).
class PauseKey : public engine::Component {
public:
    engine::SceneObject* pauseButton = nullptr;

    void update() override;

    static void describe(engine::Description<PauseKey>& d);
};
