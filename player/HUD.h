#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

class CameraFollowExample;

/// The in-game interface on the object tagged "HUD": the single entry point that ends a level.
/// Once the level is won it cannot be lost.
class HUD : public engine::Component {
public:
    CameraFollowExample* playerCam = nullptr;
    engine::SceneObject* LevelFailScreen = nullptr;
    /// The in-play HUD items, hidden when play ends.
    engine::SceneObject* HUDITems = nullptr;
    engine::SceneObject* joyStick = nullptr;
    engine::SceneObject* hitOverlay = nullptr;
    /// Set when the level-won panel opens; blocks a later failure.
    bool isLevelWon = false;

    /// Ends play now and opens the level-failed panel `delay` seconds (scaled) later; nothing
    /// once the level is won.
    void LevelFailed(float delay);
    /// Opens the level-failed panel and puts the time scale back to 1.
    void showLevelFailPopup();
    /// Takes every control away from the player (the object tagged "Player").
    void disableCountrols();

    static void describe(engine::Description<HUD>& d);
};
