/*
 * Drives the popup's active state opposite to its own; disabling shows the popup whatever its
 * state was before.
 */
#include "app/HideLevelComplete.h"

#include "engine/core/SceneObject.h"

void HideLevelComplete::onEnable() {
    if (LevelCompletePopUp) LevelCompletePopUp->setActive(false);
}

void HideLevelComplete::onDisable() {
    if (LevelCompletePopUp) LevelCompletePopUp->setActive(true);
}

void HideLevelComplete::describe(engine::Description<HideLevelComplete>& d) {
    d.field("LevelCompletePopUp", &HideLevelComplete::LevelCompletePopUp);
}
