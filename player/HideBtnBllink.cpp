/*
 * Looks up the HUD object by its tag at start.
 */
#include "player/HideBtnBllink.h"

#include "core/Constant.h"
#include "engine/core/World.h"

void HideBtnBllink::start() {
    hud_ = world().findWithTag(Constant::TAG::HUD);
}
