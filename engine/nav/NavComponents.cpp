/*
 * Makes the agent component known to a registry supplied by the caller.
 */
#include "engine/nav/NavComponents.h"

#include "engine/data/Registry.h"
#include "engine/nav/NavAgent.h"

namespace engine {

void registerNavComponents(Registry& registry) {
    registry.add<NavAgent>("NavAgent");
}

}  // namespace engine
