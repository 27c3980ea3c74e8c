#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

class HUD;

/// Starts the one-time hide tutorial when the player reaches a zone tagged "HideTutorial": the
/// game pauses under the tutorial panel and the next unhide takes the tutorial's own path.
class PlayerController : public engine::Component {
public:
    /// 1 while the tutorial's first hide is pending, else 0.
    int hideTutorialValue = 0;
    /// Found at start: the first HUD.
    HUD* mHud = nullptr;
    /// Set by the exit check when the player's camera is inside its zone.
    bool IsPlayerIn = false;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Description<PlayerController>& d);
};
