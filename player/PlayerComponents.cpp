#include "player/PlayerComponents.h"

#include "engine/data/Registry.h"
#include "player/Assistant.h"
#include "player/CameraFollowExample.h"
#include "player/HintManager.h"
#include "player/Sprint.h"
#include "player/UpdateHint.h"

void registerPlayerComponents(engine::Registry& registry) {
    registry.add<HintManager>("HintManager");
    registry.add<CameraFollowExample>("CameraFollowExample");
    registry.add<Sprint>("Sprint");
    registry.add<Assistant>("Assistant");
    registry.add<UpdateHint>("UpdateHint");
}
