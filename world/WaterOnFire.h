#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class AudioSource;
class ParticleEmitter;
}  // namespace engine

/// Water on a fire: a second after it is switched on the hiss starts, a second later the
/// flames shrink and the burning sound fades, one unit a second, until the fire is out.
class WaterOnFire : public engine::Component {
public:
    engine::ParticleEmitter* fire = nullptr;
    engine::AudioSource* fireSound = nullptr;
    engine::AudioSource* fireSteamSound = nullptr;

    void onEnable() override;

    static void describe(engine::Description<WaterOnFire>& d);

private:
    engine::Routine putOut();
};
