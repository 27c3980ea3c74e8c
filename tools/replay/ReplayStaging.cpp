#include "tools/replay/ReplayStaging.h"

#include "core/Constant.h"
#include "engine/core/World.h"
#include "tools/bot/NeighbourReaction.h"
#include "tools/replay/ReplayPlayer.h"

void ReplayStaging::update() {
    if (!replay) return;
    while (const ReplayFile::Reaction* r = replay->nextReaction()) {
        // The bot faces him to the player it plays, the scene's one tagged "Player".
        NeighbourReaction::stage(world(), world().findWithTag(Constant::TAG::PLAYER), r->state);
    }
}
