#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

class HUD;

/// Shows the HUD's alert message for a while each time the neighbour sees the player.
class SightingAlert : public engine::Component {
public:
    HUD* hud = nullptr;
    /// Seconds the message blinks.
    float showFor = 3;

    void onEnable() override;
    void onDisable() override;
    void OnSighting();

    static void describe(engine::Description<SightingAlert>& d);
};
