#pragma once
#include "engine/core/Component.h"

/// Mutes the scene while it is enabled: enabling it asks the HUD (on the object tagged "HUD")
/// to switch every audio source off but the sound manager's, disabling it switches them back.
class DisableSounds : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;
};
