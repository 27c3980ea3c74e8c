/*
 * Answers each tap with one fixed line in the log.
 */
#include "world/MagicObjectScript.h"

#include "engine/core/World.h"

void MagicObjectScript::onTap() {
    world().log().info(kTappedLine);
}
