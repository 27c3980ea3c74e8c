/*
 * Keeps three public tallies for tests to read, raised by private handlers that are subscribed in
 * onEnable and taken off again in onDisable. Nothing resets the tallies, so a counter enabled
 * again goes on from its old values.
 */
#pragma once
// Counts the AI's three static events while it is enabled.
#include "ai/AlertComponent.h"
#include "ai/NeighbourController.h"
#include "engine/core/Component.h"

class EventCounter : public engine::Component {
public:
    int detections = 0;
    int alerts = 0;
    int escapes = 0;

    void onEnable() override {
        AlertComponent::OnDetection.subscribe(this, &EventCounter::detected);
        NeighbourController::OnAlert.subscribe(this, &EventCounter::alerted);
        NeighbourController::OnEscape.subscribe(this, &EventCounter::escaped);
    }
    // The events are static and were given this pointer, so each subscribe needs its matching
    // unsubscribe here; otherwise an event could still call a counter that is switched off or
    // gone.
    void onDisable() override {
        AlertComponent::OnDetection.unsubscribe(this, &EventCounter::detected);
        NeighbourController::OnAlert.unsubscribe(this, &EventCounter::alerted);
        NeighbourController::OnEscape.unsubscribe(this, &EventCounter::escaped);
    }

private:
    void detected() { ++detections; }
    void alerted() { ++alerts; }
    void escaped() { ++escapes; }
};
