#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Keeps its object looking at `target` (world up), after everything has moved this frame.
class LookToTarget : public engine::Component {
public:
    engine::Transform* target = nullptr;

    void lateUpdate() override;

    static void describe(engine::Description<LookToTarget>& d);
};
