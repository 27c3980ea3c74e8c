/*
 * Gives a level button one of three sprites when it is enabled, by comparing its index with the
 * stored locking index. An object without an image is left alone.
 */
#include "menu/ButtonLocStateManagement.h"

#include "core/PreferenceManager.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

void ButtonLocStateManagement::onEnable() {
    auto* image = object().getComponent<engine::Image>();
    if (!image) return;
    const int unlocked = PreferenceManager::getLevelLockingIndex(world());
    // With a locking index of 4, button 3 gets UnlockSprite, button 4 SelectedSprite and button 5
    // lockSprite.
    image->setSprite(index < unlocked   ? UnlockSprite
                     : index > unlocked ? lockSprite
                                        : SelectedSprite);
    // Comes after setSprite, so the size follows the sprite just chosen.
    image->setNativeSize();
}

void ButtonLocStateManagement::describe(engine::Description<ButtonLocStateManagement>& d) {
    d.field("lockSprite", &ButtonLocStateManagement::lockSprite)
        .field("UnlockSprite", &ButtonLocStateManagement::UnlockSprite)
        .field("SelectedSprite", &ButtonLocStateManagement::SelectedSprite)
        .field("index", &ButtonLocStateManagement::index);
}
