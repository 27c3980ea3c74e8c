#pragma once
#include "ai/PlayerSoundCue.h"

/// Plays the detection sting (`enemyDetection`) once, the first time the player is close and in
/// sight after the neighbour has spotted him.
class DetectionSound : public PlayerSoundCue {
public:
    engine::AudioSource* enemyDetection = nullptr;

    DetectionSound() : PlayerSoundCue(7) {}

    static void describe(engine::Description<DetectionSound>& d);

protected:
    engine::AudioSource* cueSound() const override { return enemyDetection; }
};
