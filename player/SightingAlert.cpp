/*
 * Passes the shared detection event on to the HUD, listening only while enabled.
 */
#include "player/SightingAlert.h"

#include "ai/AlertComponent.h"
#include "player/HUD.h"

void SightingAlert::onEnable() {
    AlertComponent::OnDetection.subscribe(this, &SightingAlert::OnSighting);
}

// Must mirror `onEnable`, or the event would keep calling a disabled component.
void SightingAlert::onDisable() {
    AlertComponent::OnDetection.unsubscribe(this, &SightingAlert::OnSighting);
}

void SightingAlert::OnSighting() {
    if (hud) hud->ShowAlertMsg(showFor);
}

void SightingAlert::describe(engine::Description<SightingAlert>& d) {
    d.field("hud", &SightingAlert::hud).field("showFor", &SightingAlert::showFor);
}
