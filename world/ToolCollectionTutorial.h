#pragma once
#include "world/ToolCollection.h"

/// Level 1's collection lesson: when it is switched on the player is held still and his view
/// turns to the tool; the tap collects it as a ToolCollection, advances the hint once more,
/// closes the lesson's overlay and gives the controls back.
class ToolCollectionTutorial : public ToolCollection {
public:
    /// The lesson's overlay.
    engine::SceneObject* tutorialCanvas = nullptr;

    void onEnable() override;
    void onInteraction() override;

    static void describe(engine::Description<ToolCollectionTutorial>& d);
};
