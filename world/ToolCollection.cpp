/*
 * Advances the hint, where there is one, before Interactable handles the tap.
 */
#include "world/ToolCollection.h"

#include "player/HintManager.h"

void ToolCollection::onInteraction() {
    if (mHint) mHint->UpdateHint();
    Interactable::onInteraction();
}

void ToolCollection::describe(engine::Description<ToolCollection>& d) {
    d.base<Interactable>();
}
