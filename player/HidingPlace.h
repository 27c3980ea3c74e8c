#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Marks a hiding place (its object is tagged "HideCollider") and names the point inside it.
/// Hiding places live in the level templates while the player's `PlayerCheck` lives in the
/// gameplay scene, so the place hands its own point over when the player reaches it.
class HidingPlace : public engine::Component {
public:
    /// Where the camera ends up inside this place.
    engine::Transform* hidePoint = nullptr;

    static void describe(engine::Description<HidingPlace>& d);
};
