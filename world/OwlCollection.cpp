/*
 * Starts the gate's local turn to kGateOpen and hands on to ToolCollection at once, so the pick-up
 * never waits for the gate's second.
 */
#include "world/OwlCollection.h"

#include "engine/tween/Tween.h"

namespace {
const engine::Vec3 kGateOpen{0, 120, 180};
constexpr float kGateTime = 1;
}  // namespace

void OwlCollection::onInteraction() {
    if (cageGate) engine::Tween::rotate(cageGate->transform(), kGateOpen, kGateTime).local();
    ToolCollection::onInteraction();
}

void OwlCollection::describe(engine::Description<OwlCollection>& d) {
    d.base<ToolCollection>().field("cageGate", &OwlCollection::cageGate);
}
