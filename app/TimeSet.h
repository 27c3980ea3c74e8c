#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// Holds the game still while its object is up: time scale 0 when enabled and again every
/// frame (whatever else resumed time meanwhile), 1 when disabled.
class TimeSet : public engine::Component {
public:
    void onEnable() override;
    void update() override;
    void onDisable() override;

    static void describe(engine::Description<TimeSet>& d);
};
