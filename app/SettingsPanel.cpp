/*
 * Edits the player's settings through controls and key rows while its window is shown. The setters
 * go through edit, which changes a copy of the settings, hands it to GameSettings and then
 * refreshes the controls from the settings service. For key bindings, listenFor remembers the
 * waiting row, and update gives that row the next key pressed.
 */
#include "app/SettingsPanel.h"

#include <algorithm>

#include "app/GameSettings.h"
#include "app/KeyBindingRow.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/SettingsService.h"
#include "engine/ui/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

// Setting the value without notifying keeps refresh from setting off a control's change operation,
// which would lead back into edit and refresh.
void show(engine::Slider* s, float v) {
    if (s) s->setValueWithoutNotify(v);
}

void show(engine::Toggle* t, bool on) {
    if (t) t->setIsOnWithoutNotify(on);
}

}  // namespace

// Works on a copy, so the service's settings stay untouched until GameSettings::change gets the
// finished set. The refresh then reads the service again, so the controls show the stored values,
// not the ones asked for.
template <class F>
void SettingsPanel::edit(F&& change) {
    engine::PlayerSettings s = world().system<engine::SettingsService>().settings();
    change(s);
    GameSettings::change(world(), s);
    refresh();
}

void SettingsPanel::start() {
    GameSettings::applyCurrent(world());
}

void SettingsPanel::update() {
    if (!isOpen()) return;
    if (closeWith && !closeWith->activeInHierarchy()) {
        Close();
        return;
    }
    const engine::Input& input = engine::Input::of(world());
    if (input.keyPressed(engine::Key::Escape) || input.keyPressed(engine::Key::Back)) {
        // Recorded because Close hides the window at once: takesBackKey still answers true for the
        // rest of this frame, so a PauseKey updated later does not resume on the same press.
        backKeyFrame_ = world().time().frameCount();
        if (listening_)
            stopListening();
        else
            Close();
        return;
    }
    KeyBindingRow* row = listening_.get();
    if (!row) return;
    // Keys are tried in enum order, so of two pressed in one frame the lower value wins. Escape
    // and Back have returned above and cannot be bound this way.
    for (int i = 0; i < static_cast<int>(engine::Key::Count); ++i) {
        const auto key = static_cast<engine::Key>(i);
        if (!input.keyPressed(key)) continue;
        // The wait ends before SetKey, whose edit refreshes the rows: this row is then refreshed
        // with listening already false.
        listening_ = nullptr;
        row->listening = false;
        SetKey(row->button, engine::enumName(key));
        return;
    }
}

bool SettingsPanel::isOpen() const {
    return window && window->activeInHierarchy();
}

bool SettingsPanel::takesBackKey() const {
    return isOpen() || backKeyFrame_ == world().time().frameCount();
}

void SettingsPanel::listenFor(KeyBindingRow& row) {
    // Ends an earlier row's wait first, so the panel has at most one row listening.
    stopListening();
    listening_ = &row;
    row.listening = true;
}

void SettingsPanel::stopListening() {
    if (KeyBindingRow* row = listening_.get()) {
        row->listening = false;
        row->refresh();
    }
    listening_ = nullptr;
}

void SettingsPanel::Open() {
    if (window) window->setActive(true);
    refresh();
}

void SettingsPanel::Close() {
    // Without this, a row would still be waiting when the window opens again and would take the
    // first key pressed.
    stopListening();
    if (window) window->setActive(false);
}

void SettingsPanel::refresh() {
    const engine::PlayerSettings& s = world().system<engine::SettingsService>().settings();
    show(masterVolume, s.masterVolume);
    show(musicVolume, s.musicVolume);
    show(effectsVolume, s.effectsVolume);
    show(lookSensitivity, s.lookSensitivity);
    show(invertLook, s.invertLook);
    show(fullscreen, s.fullscreen);
    show(subtitles, s.subtitlesShown());
    if (lightingLabel) lightingLabel->setText("Lighting: " + s.lighting);
    for (KeyBindingRow* row : object().getComponentsInChildren<KeyBindingRow>(true))
        row->refresh();
}

void SettingsPanel::SetMasterVolume(float v) {
    edit([v](engine::PlayerSettings& s) { s.masterVolume = std::clamp(v, 0.0f, 1.0f); });
}

void SettingsPanel::SetMusicVolume(float v) {
    edit([v](engine::PlayerSettings& s) { s.musicVolume = std::clamp(v, 0.0f, 1.0f); });
}

void SettingsPanel::SetEffectsVolume(float v) {
    edit([v](engine::PlayerSettings& s) { s.effectsVolume = std::clamp(v, 0.0f, 1.0f); });
}

void SettingsPanel::SetLookSensitivity(float v) {
    // 0 becomes 0.25 and 10 becomes 4, so sensitivity can neither stop the look nor reverse it;
    // reversing is left to invertLook.
    edit([v](engine::PlayerSettings& s) { s.lookSensitivity = std::clamp(v, 0.25f, 4.0f); });
}

void SettingsPanel::SetInvertLook(bool on) {
    edit([on](engine::PlayerSettings& s) { s.invertLook = on; });
}

void SettingsPanel::SetFullscreen(bool on) {
    edit([on](engine::PlayerSettings& s) { s.fullscreen = on; });
}

void SettingsPanel::SetSubtitles(bool on) {
    edit([on](engine::PlayerSettings& s) { s.subtitles = on; });
}

void SettingsPanel::NextLighting() {
    edit([](engine::PlayerSettings& s) {
        const auto& modes = GameSettings::lightingModes();
        auto it = std::find(modes.begin(), modes.end(), s.lighting);
        // The last mode and a value not in the list both go to the front, so vertex steps to auto.
        // The first test guards the second, which must not step past the end.
        s.lighting = (it == modes.end() || it + 1 == modes.end()) ? modes.front() : *(it + 1);
    });
}

void SettingsPanel::SetKey(const std::string& button, const std::string& key) {
    edit([&](engine::PlayerSettings& s) { s.keys[button] = key; });
}

void SettingsPanel::describe(engine::Description<SettingsPanel>& d) {
    d.field("window", &SettingsPanel::window)
        .field("closeWith", &SettingsPanel::closeWith)
        .field("masterVolume", &SettingsPanel::masterVolume)
        .field("musicVolume", &SettingsPanel::musicVolume)
        .field("effectsVolume", &SettingsPanel::effectsVolume)
        .field("lookSensitivity", &SettingsPanel::lookSensitivity)
        .field("invertLook", &SettingsPanel::invertLook)
        .field("fullscreen", &SettingsPanel::fullscreen)
        .field("subtitles", &SettingsPanel::subtitles)
        .field("lightingLabel", &SettingsPanel::lightingLabel)
        .op("Open", &SettingsPanel::Open)
        .op("Close", &SettingsPanel::Close)
        .op("SetMasterVolume", &SettingsPanel::SetMasterVolume)
        .op("SetMusicVolume", &SettingsPanel::SetMusicVolume)
        .op("SetEffectsVolume", &SettingsPanel::SetEffectsVolume)
        .op("SetLookSensitivity", &SettingsPanel::SetLookSensitivity)
        .op("SetInvertLook", &SettingsPanel::SetInvertLook)
        .op("SetFullscreen", &SettingsPanel::SetFullscreen)
        .op("SetSubtitles", &SettingsPanel::SetSubtitles)
        .op("NextLighting", &SettingsPanel::NextLighting);
}
