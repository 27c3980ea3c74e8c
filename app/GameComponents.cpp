#include "app/GameComponents.h"

#include "ai/AiComponents.h"
#include "app/AppComponents.h"
#include "core/CoreComponents.h"
#include "engine/data/Registry.h"
#include "player/PlayerComponents.h"

void registerGameComponents(engine::Registry& registry) {
    registerCoreComponents(registry);
    registerAiComponents(registry);
    registerPlayerComponents(registry);
    registerAppComponents(registry);
}
