#include "ai/AiComponents.h"

#include "ai/WayPoint.h"
#include "ai/WayPointMovement.h"
#include "engine/data/Registry.h"

void registerAiComponents(engine::Registry& registry) {
    registry.add<WayPoint>("WayPoint");
    registry.add<WayPointMovement>("WayPointMovement");
}
