#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class SceneObject;
}

/// Hands a footprint trail over to the next one: once the goal it leads to is gone (itself
/// switched off, e.g. a collected tool), the next trail comes on and this one goes off.
class FootprintsDisable : public engine::Component {
public:
    engine::SceneObject* relatedObject = nullptr;
    engine::SceneObject* nextFootprints = nullptr;

    void update() override;

    static void describe(engine::Description<FootprintsDisable>& d);
};
