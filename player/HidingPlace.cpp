/*
 * Registers hidePoint by name with the engine's description system.
 */
#include "player/HidingPlace.h"

void HidingPlace::describe(engine::Description<HidingPlace>& d) {
    d.field("hidePoint", &HidingPlace::hidePoint);
}
