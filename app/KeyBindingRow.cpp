/*
 * Works out which key a settings row shows and writes it to the label; the waiting for a new key
 * is left to the panel.
 */
#include "app/KeyBindingRow.h"

#include "app/SettingsPanel.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/SettingsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

std::string KeyBindingRow::currentKey() const {
    const auto& keys = world().system<engine::SettingsService>().settings().keys;
    if (auto it = keys.find(button); it != keys.end()) return it->second;
    // Key::Count means no key here, so unbound buttons are passed over and the first bound one
    // with the name decides.
    for (engine::Button* b : world().findObjectsOfType<engine::Button>(true))
        if (b->object().name() == button && b->key != engine::Key::Count)
            return engine::enumName(b->key);
    return defaultKey;
}

void KeyBindingRow::refresh() {
    if (label) label->setText(action + ": " + (listening ? "press a key" : currentKey()));
}

void KeyBindingRow::Listen() {
    // The panel is asked first, so a change it makes to `listening` is already in the text
    // refresh() writes.
    if (panel) panel->listenFor(*this);
    refresh();
}

void KeyBindingRow::describe(engine::Description<KeyBindingRow>& d) {
    d.field("action", &KeyBindingRow::action)
        .field("button", &KeyBindingRow::button)
        .field("defaultKey", &KeyBindingRow::defaultKey)
        .field("label", &KeyBindingRow::label)
        .field("panel", &KeyBindingRow::panel)
        .op("Listen", &KeyBindingRow::Listen);
}
