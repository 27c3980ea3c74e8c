/*
 * Hands its own object to the world for destruction on a tap.
 */
#include "world/TestScript.h"

#include "engine/core/World.h"

void TestScript::onTap() {
    world().destroy(object());
}
