/*
 * Disables another object's scroll view on enable; an unset object or missing scroll view is
 * skipped.
 */
#include "menu/DisableScrollRect.h"

#include "engine/ui/ScrollView.h"

void DisableScrollRect::onEnable() {
    if (!Object) return;
    if (auto* scroll = Object->getComponent<engine::ScrollView>()) scroll->setEnabled(false);
}

void DisableScrollRect::describe(engine::Description<DisableScrollRect>& d) {
    d.field("Object", &DisableScrollRect::Object);
}
