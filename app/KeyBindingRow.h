#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Text;
}
class SettingsPanel;

/// One line of the settings panel's key list: shows "<action>: <key>" for the on-screen
/// buttons named `button`; pressed (Listen), it asks the panel for the next key pressed as
/// their new key (Escape or Back ends the wait without a change).
class KeyBindingRow : public engine::Component {
public:
    std::string action;
    /// The object name of the buttons the key presses.
    std::string button;
    /// Shown when no such button is in the scene and the player chose none (the menu).
    std::string defaultKey;
    engine::Text* label = nullptr;
    SettingsPanel* panel = nullptr;
    bool listening = false;

    void Listen();
    /// The key shown: the player's choice, else the scene's button's, else defaultKey.
    std::string currentKey() const;
    void refresh();

    static void describe(engine::Description<KeyBindingRow>& d);
};
