#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Description.h"

namespace engine {
class Collider;
}
class HUD;

/// A hinged door of one or two leaves. The neighbour (tagged "Enemy") opens it by entering its
/// trigger volume and closes it behind him by leaving; the player opens and closes it with the
/// HUD's door buttons, shown while his camera (tagged "PlayerCam") is inside the volume. On
/// level 2 the first entry teaches the open button: the view turns to the door and the door
/// tutorial stops time until Open is tapped.
class DoorManual : public engine::Component {
public:
    /// Found at start: the first HUD.
    HUD* mHud = nullptr;
    bool isOpen = false;
    /// The leaves' hinges, each with the leaf's solid collider at or below it; either may be
    /// empty.
    engine::SceneObject* doorPivot = nullptr;
    engine::SceneObject* doorPivot2 = nullptr;
    /// Blocks the doorway while the door is shut; its position is where the tutorial looks.
    engine::Collider* doorCollider = nullptr;
    engine::Vec3 doorPivotOpenValue{0};
    engine::Vec3 doorPivotCloseValue{0};
    engine::Vec3 doorPivot2OpenValue{0};
    engine::Vec3 doorPivot2CloseValue{0};

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    /// Turns the leaves open and clears the doorway at once, whatever state the door is in.
    void OpenDoor();
    /// Turns the leaves shut; the doorway blocks again 1 s (scaled) later.
    void CloseDoor();
    /// The HUD's open button: ends the door tutorial if it is showing, then opens.
    void OpenDoorByPlayer();
    void CloseDoorByPlayer();
    void ShowDoorTutorialByHud();
    void EnableDoorCollider();

    static void describe(engine::Description<DoorManual>& d);

private:
    void turnLeaf(engine::SceneObject* pivot, const engine::Vec3& angles, bool solid);
};
