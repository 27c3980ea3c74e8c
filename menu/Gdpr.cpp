/*
 * Handles both consent answers alike through answered(), which shows the load object and schedules
 * a delayed call.
 */
#include "menu/Gdpr.h"

#include "engine/core/SceneObject.h"

void Gdpr::Personalized() {
    answered();
}

void Gdpr::NotPersonalized() {
    answered();
}

void Gdpr::answered() {
    if (load) load->setActive(true);
    // The string must match the op name registered in describe.
    invoke("waitting", kWait);
}

void Gdpr::describe(engine::Description<Gdpr>& d) {
    d.field("load", &Gdpr::load)
        .op("Personalized", &Gdpr::Personalized)
        .op("NotPersonalized", &Gdpr::NotPersonalized)
        .op("waitting", &Gdpr::waitting);
}
