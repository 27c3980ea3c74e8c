#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// The pause panel, opened by HUD.OnPausePressed: while it is up time stands still (time scale
/// 0), the scene is silent, and the HUD items, the joystick and the first child of every
/// "LvlCanvas" object are hidden. Resume gives all of it back; Retry and Home restore time
/// first, since the scene is loaded by a delayed call that counts scaled time.
class PauseScreen : public engine::Component {
public:
    /// The HUD's item group.
    engine::SceneObject* hudItem = nullptr;
    engine::SceneObject* waitBG = nullptr;
    engine::SceneObject* Desc = nullptr;
    engine::SceneObject* Joystick = nullptr;

    void onEnable() override;
    void onDisable() override;
    void OnResumePressed();
    void OnRetryPressed();
    void OnHomePressed();
    void LoadGamePlay();
    void LoadMenu();

    static void describe(engine::Description<PauseScreen>& d);

private:
    void showLevelCanvases(bool show);
};
