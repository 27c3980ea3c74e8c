#include "player/PlayerComponents.h"

#include "engine/data/Registry.h"
#include "player/Assistant.h"
#include "player/HintManager.h"
#include "player/UpdateHint.h"

void registerPlayerComponents(engine::Registry& registry) {
    registry.add<HintManager>("HintManager");
    registry.add<Assistant>("Assistant");
    registry.add<UpdateHint>("UpdateHint");
}
