/*
 * Drives the alert message with a named routine that flips its visibility, and switches the alert
 * sound on and off along with it. The name lets ShowAlert restart a blink and StopAlert end it.
 */
#include "ai/AlertIndicator.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

void AlertIndicator::ShowAlert() {
    setSoundEnabled(true);
    // One blink at a time: a second one would flip the message back within the same frame.
    stopRoutine("Blink");
    startRoutine(Blink(), "Blink");
}

void AlertIndicator::StopAlert() {
    setSoundEnabled(false);
    // The blink ends before the message is hidden, so no later flip can show it again.
    stopRoutine("Blink");
    if (msg) msg->setActive(false);
}

engine::Routine AlertIndicator::Blink() {
    while (true) {
        // Flips whatever state the message is in: if hidden at first, it shows at 0 s, hides at
        // 0.5 s and shows again at 1 s.
        if (msg) msg->setActive(!msg->activeSelf());
        co_await wait(0.5f);
    }
}

void AlertIndicator::setSoundEnabled(bool enabled) const {
    if (auto* source = getComponent<engine::AudioSource>()) source->setEnabled(enabled);
}

void AlertIndicator::describe(engine::Description<AlertIndicator>& d) {
    d.field("msg", &AlertIndicator::msg)
        .op("ShowAlert", &AlertIndicator::ShowAlert)
        .op("StopAlert", &AlertIndicator::StopAlert)
        .routine("Blink", &AlertIndicator::Blink);
}
