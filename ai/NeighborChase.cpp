/*
 * Describes the shared cue settings first, then the chase music's source.
 */
#include "ai/NeighborChase.h"

#include "engine/audio/AudioSource.h"

void NeighborChase::describe(engine::Description<NeighborChase>& d) {
    describeCue(d);
    d.field("enemyChase", &NeighborChase::enemyChase);
}
