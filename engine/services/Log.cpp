/*
 * Stores lines in a vector that grows to its capacity and is then reused as a ring. Reading in
 * order starts from oldest_, while count() ignores order.
 */
#include "engine/services/Log.h"

#include <algorithm>
#include <ostream>

namespace engine {

Log::Log(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)) {}

void Log::add(Level level, std::string_view text) {
    if (ring_.size() < capacity_) {
        ring_.push_back({level, std::string(text)});
    } else {
        // With capacity 3 holding a, b, c, adding d overwrites slot 0 and moves oldest_ to 1, so
        // the lines read b, c, d.
        Line& slot = ring_[oldest_];
        slot.level = level;
        slot.text.assign(text);
        oldest_ = (oldest_ + 1) % capacity_;
    }
    if (echo_ && level != Level::Info)
        *echo_ << (level == Level::Warning ? "warning: " : "error: ") << text << '\n';
}

std::vector<Log::Line> Log::lines() const {
    std::vector<Line> out;
    out.reserve(ring_.size());
    for (size_t i = 0; i < ring_.size(); ++i)
        out.push_back(line(i));
    return out;
}

bool Log::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

size_t Log::count(std::string_view fragment) const {
    size_t n = 0;
    for (const Line& l : ring_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::clear() {
    ring_.clear();
    // The ring fills from slot 0 again, so a leftover offset would put the lines out of order.
    oldest_ = 0;
}

}  // namespace engine
