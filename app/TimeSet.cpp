/*
 * Reasserts a zero time scale from update; onDisable writes 1 rather than any earlier scale.
 */
#include "app/TimeSet.h"

#include "engine/core/World.h"

void TimeSet::onEnable() {
    world().time().setTimeScale(0);
}

void TimeSet::update() {
    world().time().setTimeScale(0);
}

void TimeSet::onDisable() {
    world().time().setTimeScale(1);
}

void TimeSet::describe(engine::Description<TimeSet>&) {}
