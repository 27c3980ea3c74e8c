#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Collider;
}

/// Switches parts of a prank on and off when the neighbour walks in: each entry of a collider
/// tagged "Enemy" schedules EnableThings after `delay` seconds (scaled).
class PlaceObject : public engine::Component {
public:
    std::vector<engine::SceneObject*> ObjectToEnable;
    std::vector<engine::SceneObject*> ObjectToDisable;
    /// For each tag, the first child of the object carrying it goes off...
    std::vector<std::string> TagToDisable;
    /// ...or on.
    std::vector<std::string> TagToEnable;
    float delay = 0;

    void onTriggerEnter(engine::Collider& other) override;
    /// Reached by the delayed call "EnableThings".
    void EnableThings();

    static void describe(engine::Description<PlaceObject>& d);
};
