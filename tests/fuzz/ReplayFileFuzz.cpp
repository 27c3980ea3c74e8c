// Any bytes as a replay file: refused with a message or read, within the file's bounds; what is
// read writes back to lines that read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto replay = ReplayFile::parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.replay", error);
    if (!replay) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    uint64_t frames = 0;
    for (const ReplayFile::Frame& f : replay->frames) {
        if (f.events.size() > ReplayFile::kMaxEventsPerFrame) std::abort();
        frames += f.count;
        // Each line of events reads back as the same events.
        if (f.events.empty()) continue;
        const std::string text = ReplayFile::headerText(replay->start) + "dt 0\n" +
                                 ReplayFile::eventsLine(f.events) + "\nend 1\n";
        const auto again = ReplayFile::parse(text, "again.replay", error);
        if (!again || again->frames.size() != 1 || again->frames[0].events != f.events)
            std::abort();
    }
    if (frames != replay->frameCount) std::abort();
    for (const ReplayFile::Reaction& r : replay->reactions)
        if (r.frame == 0 || r.frame > replay->frameCount) std::abort();
    return 0;
}
