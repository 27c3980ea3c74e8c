#pragma once
#include "ai/PlayerSoundCue.h"

/// Plays the chase music (`enemyChase`) once, the first time the player is close and in sight after
/// the neighbour has spotted him.
class NeighborChase : public PlayerSoundCue {
public:
    engine::AudioSource* enemyChase = nullptr;

    NeighborChase() : PlayerSoundCue(6.5f) {}

    static void describe(engine::Description<NeighborChase>& d);

protected:
    engine::AudioSource* cueSound() const override { return enemyChase; }
};
