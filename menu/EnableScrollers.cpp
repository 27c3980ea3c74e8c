/*
 * Activates the Scrollers object on enable; an unset field is skipped.
 */
#include "menu/EnableScrollers.h"

void EnableScrollers::onEnable() {
    if (Scrollers) Scrollers->setActive(true);
}

void EnableScrollers::describe(engine::Description<EnableScrollers>& d) {
    d.field("Scrollers", &EnableScrollers::Scrollers);
}
