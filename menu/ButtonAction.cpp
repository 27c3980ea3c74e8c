#include "menu/ButtonAction.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "menu/Paging.h"

void ButtonAction::onEnable() {
    // Listened to in code: the indicators are copies made at run time, whose own object is the
    // one to name.
    if (auto* button = getComponent<engine::Button>())
        button->clicked().add(this, &ButtonAction::CallParentFunction);
}

void ButtonAction::onDisable() {
    if (auto* button = getComponent<engine::Button>())
        button->clicked().remove(this, &ButtonAction::CallParentFunction);
}

void ButtonAction::CallParentFunction() {
    if (auto* paging = world().findObjectOfType<Paging>()) paging->SetButtons(object().name());
}

void ButtonAction::describe(engine::Description<ButtonAction>& d) {
    d.op("CallParentFunction", &ButtonAction::CallParentFunction);
}
