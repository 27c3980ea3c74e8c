#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Text;
}

/// The level-complete panel, opened by HUD.ShowLevelWin: the only place a won level becomes
/// saved progress (the locking index rises when the won level is at least it, the next level
/// is stored), both values in one store transaction. Next types the next level's description
/// on the waiting background and loads the gameplay scene again; Retry replays the level just
/// won (Constant::ReplayLevel); Home goes to the menu.
class LevelComplete : public engine::Component {
public:
    engine::SceneObject* waitBG = nullptr;
    /// The panel's texts and buttons, hidden when the player leaves by Retry or Home.
    engine::SceneObject* Desc = nullptr;
    engine::Text* DescText = nullptr;
    engine::SceneObject* Nextbtn = nullptr;
    engine::SceneObject* Homebtn = nullptr;

    void onEnable() override;
    void update() override;

    void OnNextPressed();
    void OnRetryPressed();
    void OnHomePressed();
    /// Starts typing the next level's description (the delayed call "StartType").
    void StartType();
    void LoadGamePlay();
    void LoadMenu();

    static void describe(engine::Description<LevelComplete>& d);

    /// Seconds between two typed characters, and before the first.
    static constexpr float kTypeInterval = 0.08f;

private:
    engine::Routine StartTyping();

    std::string Instruction;
    int count = 0;
};
