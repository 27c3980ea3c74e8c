#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class SceneObject;
}

/// Starts the animator of `Object` when it is switched on, so a prop waits still until then.
class EnableAnimator : public engine::Component {
public:
    /// Carries the animator.
    engine::SceneObject* Object = nullptr;

    void onEnable() override;

    static void describe(engine::Description<EnableAnimator>& d);
};
