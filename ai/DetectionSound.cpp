/*
 * Describes the shared cue settings first, then this cue's own source.
 */
#include "ai/DetectionSound.h"

#include "engine/audio/AudioSource.h"

void DetectionSound::describe(engine::Description<DetectionSound>& d) {
    describeCue(d);
    d.field("enemyDetection", &DetectionSound::enemyDetection);
}
