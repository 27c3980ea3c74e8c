#include "engine/services/Log.h"

#include <cstdio>

namespace engine {

void Log::add(Level level, std::string_view text) {
    if (lines_.size() >= capacity_) lines_.erase(lines_.begin(), lines_.begin() + capacity_ / 2);
    lines_.push_back({level, std::string(text)});
    if (echo_) {
        const char* tag = level == Level::Info      ? ""
                          : level == Level::Warning ? "warning: "
                                                    : "error: ";
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
}

bool Log::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

size_t Log::count(std::string_view fragment) const {
    size_t n = 0;
    for (const Line& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
