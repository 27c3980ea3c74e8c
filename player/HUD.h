#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine
class AlertIndicator;
class CameraFollowExample;
class DoorManual;
class SoundManager;

/// The in-game interface on the object tagged "HUD": the on-screen controls, the level
/// descriptions, the hit overlay and alert message, the hide and door tutorials, and the single
/// entry point that ends a level (ShowLevelWin, LevelFailed). Once the level is won it cannot be
/// lost.
class HUD : public engine::Component {
public:
    engine::Text* DescText1 = nullptr;
    engine::Text* DescText2 = nullptr;
    CameraFollowExample* playerCam = nullptr;
    engine::SceneObject* LevelWinScreen = nullptr;
    engine::SceneObject* LevelFailScreen = nullptr;
    engine::SceneObject* PauseScreen = nullptr;
    /// The in-play HUD items, hidden when play ends.
    engine::SceneObject* HUDITems = nullptr;
    engine::SceneObject* WaitingBG = nullptr;
    engine::SceneObject* joyStick = nullptr;
    engine::SceneObject* runBtn = nullptr;
    engine::SceneObject* hideTutorial = nullptr;
    /// Hidden when the hide tutorial is dismissed and shown again 8 s (scaled) later.
    engine::SceneObject* HideTutorial = nullptr;
    engine::SceneObject* DoorOpenTutorialPanel = nullptr;
    engine::SceneObject* doorOpenBtn = nullptr;
    engine::SceneObject* doorCloseBtn = nullptr;
    engine::SceneObject* keyUnlockBtn = nullptr;
    /// The interaction button; interactables of a level template, which cannot name it, take
    /// it from here.
    engine::SceneObject* interactionBtn = nullptr;
    engine::SceneObject* neighborObj = nullptr;
    engine::SceneObject* hitOverlay = nullptr;
    AlertIndicator* AlertObj = nullptr;
    /// Found at start: the first sound manager.
    SoundManager* soundMgr = nullptr;
    /// Found at start: the object tagged "Player".
    engine::SceneObject* playerpos = nullptr;
    /// The door the door buttons act on; named by the show operations.
    DoorManual* doorManual = nullptr;
    /// Set when the level-won panel opens; blocks a later failure.
    bool isLevelWon = false;

    void start() override;

    /// Takes the controls away and opens the level-won panel; once only.
    void ShowLevelWin();
    /// Ends play now and opens the level-failed panel `delay` seconds (scaled) later; nothing
    /// once the level is won.
    void LevelFailed(float delay);
    /// Opens the level-failed panel and puts the time scale back to 1.
    void showLevelFailPopup();
    /// Takes every control away from the player (the object tagged "Player").
    void disableCountrols();
    void OnPausePressed();
    /// Shakes the player's camera and shows the hit overlay.
    void ShowHitOverlay();
    /// Blinks the alert message, stopping it `AlertStop` seconds (scaled) later.
    void ShowAlertMsg(float AlertStop);
    void StopAlertMsg();
    /// Silences every audio source of the active objects except the sound manager's, and
    /// remembers which of them were on.
    void DisableSounds();
    /// Switches back on exactly the sources DisableSounds silenced; a source the game had
    /// switched off before stays off.
    void EnableSounds();
    void DisableDialogue();
    void EnableDialogue();
    /// Pauses the game (time scale 0) under the hide-tutorial panel.
    void EnableHideTutorialPanel();
    /// Resumes time, speeds the neighbour up and hides the tutorial's hide button for 8 s.
    void DisableHideTutorialPanel();
    void DisableHideTutorialPanelUpdated();
    void ShowDoorOpenBtn(DoorManual* dManual);
    void HideDoorOpenBtn();
    void ShowDoorCloseBtn(DoorManual* dManual);
    void HideDoorCloseBtn();
    /// Shows the door tutorial and pauses the game (time scale 0) until the door is opened.
    void showDoorOpenTutorial(DoorManual* dManual);
    void hideDoorOpenTutorial();
    void OpenDoor();
    void CloseDoor();
    void EnableUnlockKeyBtn();
    void DisableUnlockKeyBtn();
    void HideWaitingBg();

    static void describe(engine::Description<HUD>& d);

private:
    engine::Routine enableTutorialHideButton();
    // The sources DisableSounds switched off, for EnableSounds to switch back on.
    std::vector<engine::WeakRef<engine::AudioSource>> silenced_;
    void showDescriptions();
};
