#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The developer log. The newest lines are kept in memory, in a ring of fixed capacity (the
/// oldest line gives way to a new one), so tests can read them and a chatty run cannot grow
/// without bound. Warnings and errors are echoed to a stream when one is set (the program sets
/// stderr). Main thread only.
class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };
    static constexpr size_t kDefaultCapacity = 100000;

    /// `capacity` lines are kept (at least one).
    explicit Log(size_t capacity = kDefaultCapacity);

    void info(std::string_view text) { add(Level::Info, text); }
    void warning(std::string_view text) { add(Level::Warning, text); }
    void error(std::string_view text) { add(Level::Error, text); }
    void add(Level level, std::string_view text);

    size_t size() const { return ring_.size(); }
    size_t capacity() const { return capacity_; }
    /// The i-th line kept, 0 the oldest.
    const Line& line(size_t i) const { return ring_[(oldest_ + i) % ring_.size()]; }
    /// The lines kept, oldest first.
    std::vector<Line> lines() const;
    /// True when some line contains `fragment`.
    bool contains(std::string_view fragment) const;
    size_t count(std::string_view fragment) const;
    void clear();
    /// Warnings and errors are written to `out` as they are added; null stops the echo. The
    /// stream must outlive the log or be replaced first.
    void echoTo(std::ostream* out) { echo_ = out; }

private:
    // Grows to capacity_, then each new line overwrites the oldest, at oldest_.
    std::vector<Line> ring_;
    size_t oldest_ = 0;
    size_t capacity_;
    std::ostream* echo_ = nullptr;
};

}  // namespace engine
