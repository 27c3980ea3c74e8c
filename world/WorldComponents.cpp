#include "world/WorldComponents.h"

#include "engine/data/Registry.h"

void registerWorldComponents(engine::Registry& registry) {
    (void)registry;
}
