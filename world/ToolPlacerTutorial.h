#pragma once
#include "world/ToolPlacer.h"

/// Level 1's placing lesson: the first time anything that moves enters, the hint advances, the
/// lesson's overlay shows, the player is held still with his view turned to the target, and the
/// object's sphere collider goes off, so this happens once; the tap places as a ToolPlacer,
/// advances the hint once more, closes the overlay and gives the controls back.
class ToolPlacerTutorial : public ToolPlacer {
public:
    /// The lesson's overlay.
    engine::SceneObject* tutorialCanvas = nullptr;

    void onTriggerEnter(engine::Collider& other) override;
    void onInteraction() override;

    static void describe(engine::Description<ToolPlacerTutorial>& d);

private:
    bool EventPlaced_ = false;
};
