#pragma once
#include "world/Interactable.h"

/// Where a collected tool is set up: the tap advances the hint, hides the button, switches the
/// target's collider off and, `mObjectInteractionTime` later, switches the prank object
/// `mObject` on (whose own components carry the prank on), logging the placed event and
/// showing the alert message where so configured. None of the collect steps run. Placing never
/// wins the level by itself.
class ToolPlacer : public Interactable {
public:
    /// The tool number in the placed event.
    int32_t DependencyObjectId = 0;
    bool ShouldAlert = false;
    /// How long the alert message shows, in seconds.
    float AlertStopTime = 7;

    void onInteraction() override;
    /// As Interactable's, without remembering the camera.
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    /// Reached by the delayed call "EnableMObject".
    void EnableMObject();

    static void describe(engine::Description<ToolPlacer>& d);
};
