#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Switches its object off `time` seconds (scaled) after each time it is switched on.
class DisableObject : public engine::Component {
public:
    float time = 3;

    void onEnable() override;
    /// Delayed call: switches the object off.
    void Disable();

    static void describe(engine::Description<DisableObject>& d);
};
