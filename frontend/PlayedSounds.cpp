/*
 * Turns the silent backend's running count and its bounded history into log lines: the growth of
 * the count since the last report says how many entries at the history's tail are new.
 */
#include "frontend/PlayedSounds.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

void PlayedSounds::report(engine::World& world, std::ostream& out) {
    const auto& backend = world.system<engine::AudioSystem>().silentBackend();
    const uint64_t total = backend.startedCount();
    const auto& history = backend.started();
    // Only the newest kHistory are kept; in one frame a game starts far fewer.
    const uint64_t fresh = std::min<uint64_t>(total - seen_, history.size());
    seen_ = total;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "t=%.2f ", world.time().time());
    // With 64 entries held and 3 fresh, this starts at 61 and prints in history order.
    for (size_t i = history.size() - fresh; i < history.size(); ++i) {
        const auto& started = history[i];
        const std::string& path = started.clip ? started.clip->assetPath() : std::string();
        out << stamp << "sound: " << (path.empty() ? "(unnamed clip)" : path)
            << (started.voice.loop ? " (loop)" : "") << "\n";
    }
}
