#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioSource;
}

/// A trigger volume around the house's inside: the player walking in switches the outdoor
/// ambience off and the indoor one on, walking out switches back. Only the player's body
/// (tagged "Player") switches it; his camera collider, the neighbour and moving props do not.
class EnvironmentSoundChange : public engine::Component {
public:
    engine::AudioSource* exteriorSound = nullptr;
    engine::AudioSource* interiorSound = nullptr;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::Description<EnvironmentSoundChange>& d);

private:
    void setInside(bool inside);
};
