#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Slider;
class Text;
class Toggle;
}  // namespace engine

/// The settings panel (prefabs/settings_panel.json), the same in the menu and behind the pause
/// panel. Its root stays active, so that each scene's start applies the player's settings (the
/// key bindings reach the scene's buttons); `window` is what Open shows and Close hides. Every
/// control's change is applied at once and handed to the settings service, which the program
/// saves to the settings file. While the window is up, Escape or Back closes it (or ends a key
/// row's wait), and the pause key leaves the pause panel alone.
class KeyBindingRow;

class SettingsPanel : public engine::Component {
public:
    engine::SceneObject* window = nullptr;
    /// The window closes when this object is taken down (the pause panel, on resume).
    engine::SceneObject* closeWith = nullptr;
    engine::Slider* masterVolume = nullptr;
    engine::Slider* musicVolume = nullptr;
    engine::Slider* effectsVolume = nullptr;
    engine::Slider* lookSensitivity = nullptr;
    engine::Toggle* invertLook = nullptr;
    engine::Toggle* fullscreen = nullptr;
    engine::Toggle* subtitles = nullptr;
    engine::Text* lightingLabel = nullptr;

    void start() override;
    void update() override;
    void Open();
    void Close();
    void SetMasterVolume(float v);
    void SetMusicVolume(float v);
    void SetEffectsVolume(float v);
    void SetLookSensitivity(float v);
    void SetInvertLook(bool on);
    void SetFullscreen(bool on);
    void SetSubtitles(bool on);
    /// Steps the lighting quality to the next choice (auto, pixel, vertex, auto...).
    void NextLighting();
    void SetKey(const std::string& button, const std::string& key);
    /// The next key pressed becomes `row`'s key.
    void listenFor(KeyBindingRow& row);
    bool isOpen() const;
    /// Open, or closed by Escape or Back this frame: the pause key leaves that press alone.
    bool takesBackKey() const;
    /// Shows the current settings in every control without changing anything.
    void refresh();

    static void describe(engine::Description<SettingsPanel>& d);

private:
    void stopListening();
    template <class F>
    void edit(F&& change);

    engine::WeakRef<KeyBindingRow> listening_;
    uint64_t backKeyFrame_ = UINT64_MAX;
};
