#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Reports hiding places: while a hiding place's collider (tagged "HideCollider") is inside this
/// volume the hide button shows, and the place's hiding point becomes the game manager's target.
/// Leaving keeps that target: the last place reported stays in force.
class PlayerCheck : public engine::Component {
public:
    engine::SceneObject* hideBtn = nullptr;
    /// Where the camera glides to inside the hiding place; the hiding place entered last sets it
    /// when it carries a `HidingPlace`.
    engine::Transform* hidePos = nullptr;
    engine::SceneObject* TutorialPanel = nullptr;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    /// Pauses the game (time scale 0) under the tutorial panel.
    void ShowTutorialPanel();
    void HideTutorialPanel();

    static void describe(engine::Description<PlayerCheck>& d);
};
