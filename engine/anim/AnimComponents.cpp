/*
 * Makes the Animator component known to a registry under its class name.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/data/Registry.h"

namespace engine {

void registerAnimComponents(Registry& registry) {
    registry.add<Animator>("Animator");
}

}  // namespace engine
