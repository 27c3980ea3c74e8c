/*
 * Flips isOn on a release over the control; setIsOn() stores the state and updates the checkmark
 * before it notifies, so listeners see both up to date.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    // A listener that sets the same state again ends here instead of looping.
    if (isOn == on) return;
    isOn = on;
    showCheckmark();
    invokeBindings(onValueChanged, Value(on), world().log());
    changed_(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
    showCheckmark();
}

void Toggle::showCheckmark() {
    if (checkmark) checkmark->setActive(isOn);
}

void Toggle::onEnable() {
    UiControl::onEnable();
    // Brings the checkmark in line with an isOn set directly, as from loaded data.
    showCheckmark();
}

void Toggle::released(const PointerEvent&, bool over) {
    if (over && interactable) setIsOn(!isOn);
}

void Toggle::check(ReadContext& ctx) {
    validateBindings(onValueChanged, ArgKind::Bool, ctx);
}

void Toggle::describe(Description<Toggle>& d) {
    d.base<UiControl>()
        .field("isOn", &Toggle::isOn)
        .field("interactable", &Toggle::interactable)
        .field("checkmark", &Toggle::checkmark)
        .field("onValueChanged", &Toggle::onValueChanged)
        .validate(&Toggle::check);
}

}  // namespace engine
