/*
 * Stores the settings and passes real changes to listeners synchronously.
 */
#include "engine/services/SettingsService.h"

#include <algorithm>

namespace engine {

void SettingsService::change(const PlayerSettings& s) {
    if (s == settings_) return;
    // Stored first, so settings() is already new inside listeners.
    settings_ = s;
    // A copy: a listener may add or remove listeners.
    const std::vector<Entry> listeners = listeners_;
    // Listeners removed during the loop still get this call.
    for (const Entry& e : listeners)
        e.fn(settings_);
}

uint32_t SettingsService::addListener(Listener fn) {
    listeners_.push_back({nextId_, std::move(fn)});
    return nextId_++;
}

void SettingsService::removeListener(uint32_t id) {
    // An unknown id removes nothing.
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

}  // namespace engine
