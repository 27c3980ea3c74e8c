#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The developer log. Lines are kept in memory so tests can read them, and echoed to stderr
/// when echo is on (the runner turns it on).
class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };

    void info(std::string_view text) { add(Level::Info, text); }
    void warning(std::string_view text) { add(Level::Warning, text); }
    void error(std::string_view text) { add(Level::Error, text); }
    void add(Level level, std::string_view text);

    const std::vector<Line>& lines() const { return lines_; }
    /// True when some line contains `fragment`.
    bool contains(std::string_view fragment) const;
    size_t count(std::string_view fragment) const;
    void clear() { lines_.clear(); }
    void setEcho(bool echo) { echo_ = echo; }
    /// Lines beyond this are dropped (oldest first) so a chatty run cannot grow without bound.
    void setCapacity(size_t capacity) { capacity_ = capacity; }

private:
    std::vector<Line> lines_;
    bool echo_ = false;
    size_t capacity_ = 100000;
};

}  // namespace engine
