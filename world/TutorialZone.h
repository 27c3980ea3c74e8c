#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Collider;
}

/// Starts a lesson of the first level where the player arrives: the first time the player's
/// camera (tagged "PlayerCam") enters the volume, `ObjectToEnable` come on (the lesson's
/// interactable and its overlay) and the zone's own object goes off.
class TutorialZone : public engine::Component {
public:
    std::vector<engine::SceneObject*> ObjectToEnable;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Description<TutorialZone>& d);
};
