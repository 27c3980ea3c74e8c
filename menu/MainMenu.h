#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioSource;
class Image;
class SceneLoadOperation;
class Text;
}  // namespace engine

/// The menu: Play opens the level selection; a level button starts an unlocked level (the
/// storyboard first, the first time any level is chosen) by typing its description letter by
/// letter on the waiting background; Go starts the newest unlocked level. The gameplay scene
/// builds in the background from the moment the menu starts, held back until a level is on its
/// way; `LoadingBar` fills with that build's real progress. The external link opens only
/// through its confirmation popup.
class MainMenu : public engine::Component {
public:
    engine::SceneObject* bottumBar = nullptr;
    engine::SceneObject* LevelSelectionScreen = nullptr;
    /// Carries the typing sound.
    engine::SceneObject* waitingBG = nullptr;
    engine::SceneObject* storyBoard = nullptr;
    engine::Text* DescText = nullptr;
    engine::AudioSource* BGSound = nullptr;
    engine::SceneObject* ConfirmPopUp = nullptr;
    /// Filled (horizontally) with the gameplay scene's load progress while waiting.
    engine::Image* LoadingBar = nullptr;
    /// The external link's address; only http and https addresses open.
    std::string Url;
    /// Levels the game has: a button above them, or Go past them, never starts a missing level.
    int levelCount = 12;

    void start() override;
    void update() override;

    void OnPlayButtonPressed();
    void GoBack();
    void BtnPressed(int index);
    void BtnGoPressed();
    /// The storyboard's last-page button: the storyboard goes; the next level button starts.
    void CloseStoryBoard();
    void ShowLinkPopUp();
    void HideLinkPopUp();
    void GoToLink();
    /// Lets the gameplay scene's background load activate (it falls back to a plain load when
    /// that build failed).
    void ActivateScene();
    void ShowDescription();
    void StartLoading();

    /// The background load, for its progress; null before the menu starts.
    const engine::SceneLoadOperation* backgroundLoad() const { return async.get(); }
    /// Characters of the description typed so far, and its length.
    int typedCount() const { return count; }
    int descriptionLength() const { return static_cast<int>(Instruction.size()); }
    bool typing() const { return typing_; }

    static void describe(engine::Description<MainMenu>& d);

    /// Seconds before the first character and after each one.
    static constexpr float kTypeInterval = 0.08f;
    /// Longer descriptions switch to best-fit sizing.
    static constexpr int kNormalSizingLimit = 100;

private:
    engine::Routine load();
    engine::Routine StartTyping(int index);
    void playClick();
    /// The level Go starts: the newest unlocked one the game has.
    int goLevel() const;

    std::shared_ptr<engine::SceneLoadOperation> async;
    std::string Instruction;
    int count = 0;
    bool typing_ = false;
    bool loggedProgress_ = false;
};
