#include "player/PlayerComponents.h"

#include "engine/data/Registry.h"
#include "player/HintManager.h"

void registerPlayerComponents(engine::Registry& registry) {
    registry.add<HintManager>("HintManager");
}
