#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// The level-failed panel, opened by the HUD's "showLevelFailPopup": it silences the scene and
/// waits for a button. Retry loads the gameplay scene again, which builds the stored level (a
/// failure never changes it), Home loads the menu; both after an interstitial request.
class LevelFail : public engine::Component {
public:
    engine::SceneObject* waitBG = nullptr;
    engine::SceneObject* Desc = nullptr;

    void onEnable() override;
    void OnRetryPressed();
    void OnHomePressed();
    void LoadGamePlay();
    void LoadMenu();

    static void describe(engine::Description<LevelFail>& d);
};
