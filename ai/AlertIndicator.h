#pragma once
#include "engine/core/Component.h"
#include "engine/data/Description.h"

/// The HUD's blinking alert message. Its own object carries the audio source of the alert
/// sound, which is enabled while the message blinks.
class AlertIndicator : public engine::Component {
public:
    engine::SceneObject* msg = nullptr;

    /// Enables the alert sound and blinks `msg` every 0.5 s until StopAlert.
    void ShowAlert();
    /// Silences the alert, stops the blink and leaves `msg` inactive.
    void StopAlert();

    static void describe(engine::Description<AlertIndicator>& d);

private:
    engine::Routine Blink();
    void setSoundEnabled(bool enabled) const;
};
