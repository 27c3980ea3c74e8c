/*
 * Carries one press through its events: pressed() sends the down event, released() sends the
 * matching up event and then, if the pointer is still over the button, calls click(). The flag
 * downSent_ links the two, and bindings and listeners run synchronously inside these calls.
 */
#include "engine/ui/Button.h"

#include "engine/core/World.h"

namespace engine {

bool Button::bindClick(Component& target, std::string_view operation, const Value& arg) {
    UiBinding b;
    b.target = target.object().path();
    b.operation = std::string(operation);
    b.arg = arg;
    std::string error;
    if (!resolveBinding(b, target, ArgKind::None, error)) {
        world().log().error(error);
        return false;
    }
    onClick.push_back(std::move(b));
    return true;
}

void Button::click() {
    // Tested at click time because the onUp bindings and listeners run first in released() and may
    // have just disabled the button.
    if (!interactable || !isActiveAndEnabled()) return;
    invokeBindings(onClick, {}, world().log());
    clicked_();
}

void Button::pressed(const PointerEvent&) {
    downSent_ = interactable;
    if (!downSent_) return;
    invokeBindings(onDown, {}, world().log());
    down_();
}

void Button::released(const PointerEvent&, bool over) {
    // An up belongs to a down: a press that began while not interactable reports neither.
    if (downSent_) {
        // Cleared before the callbacks, so a released() re-entered from one of them sends no
        // second up.
        downSent_ = false;
        invokeBindings(onUp, {}, world().log());
        up_();
    }
    if (over) click();
}

void Button::check(ReadContext& ctx) {
    validateBindings(onClick, ArgKind::None, ctx);
    validateBindings(onDown, ArgKind::None, ctx);
    validateBindings(onUp, ArgKind::None, ctx);
}

void Button::describe(Description<Button>& d) {
    d.base<UiControl>()
        .field("interactable", &Button::interactable)
        .field("key", &Button::key)
        .field("onClick", &Button::onClick)
        .field("onDown", &Button::onDown)
        .field("onUp", &Button::onUp)
        .validate(&Button::check);
}

}  // namespace engine
