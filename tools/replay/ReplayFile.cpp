/*
 * Turns replay text into a ReplayFile and writes the same kinds of line back out. A Parser walks
 * the text once: the first line fixes the version, header lines fill the start until a frame
 * exists, and frame lines append entries that each stand for one or more frames. Time step and
 * screen size are carried in the parser and stamped on each entry, so a dt line has to come before
 * the first frame. The first fault found ends the parse, and no partly read replay is returned.
 * Reading and writing share one table of event codes, which keeps the two directions in step.
 */
#include "tools/replay/ReplayFile.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "engine/core/BoundedFile.h"
#include "engine/data/EnumNames.h"
#include "engine/data/TextQuote.h"
#include "tools/bot/NeighbourReaction.h"

namespace {

using engine::InputEvent;
using Type = InputEvent::Type;

// The flags say which operands follow the code in the text, in the order id, x and y, key. Both
// the parser and eventsLine rely on that order.
struct EventCode {
    const char* code;
    Type type;
    bool hasId;
    bool hasPosition;
    bool hasKey;
};
// These codes are the file format itself: changing a code or a flag changes how existing replays
// read.
constexpr EventCode kCodes[] = {
    {"pd", Type::PointerDown, true, true, false},  {"pm", Type::PointerMove, false, true, false},
    {"pu", Type::PointerUp, true, true, false},    {"td", Type::TouchDown, true, true, false},
    {"tm", Type::TouchMove, true, true, false},    {"tu", Type::TouchUp, true, true, false},
    {"tc", Type::TouchCancel, true, false, false}, {"kd", Type::KeyDown, false, false, true},
    {"ku", Type::KeyUp, false, false, true},
};

// Used for writing, so a type needs its own row in the table; one without a row would come out as
// the first entry, "pd".
const EventCode& codeOf(Type t) {
    for (const EventCode& c : kCodes)
        if (c.type == t) return c;
    return kCodes[0];
}

/// Splits a line into words at spaces; the words view the line.
std::vector<std::string_view> words(std::string_view line) {
    // Runs of spaces count as one separator, and a line of nothing but spaces gives an empty list.
    // A tab is not a separator and stays inside its word.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const size_t from = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > from) out.push_back(line.substr(from, i - from));
    }
    return out;
}

/// A word of the file as a message quotes it.
std::string quoted(std::string_view w) {
    return "\"" + engine::TextQuote::of(w) + "\"";
}

// The whole word must be the number: "12x" fails because parsing stops before the end. `out` may
// already hold an out-of-range value when this returns false, so callers must not use it then.
template <class T>
bool integer(std::string_view w, T min, T max, T& out) {
    auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && ptr == w.data() + w.size() && out >= min && out <= max;
}

// from_chars also accepts words such as "inf" and "nan", hence the finite check. The limit holds
// for both signs; a caller that wants no negatives checks that itself.
bool real(std::string_view w, float limit, float& out) {
    auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && ptr == w.data() + w.size() && std::isfinite(out) &&
           std::fabs(out) <= limit;
}

/// Reads a file's lines one by one with its faults worded at the line they are on.
class Parser {
public:
    // Keeps references to the name and the error and a view of the text, so the three must outlive
    // the parser. The error must start empty, since a non-empty one counts as a failure.
    Parser(std::string_view text, const std::string& name, std::string& error)
        : text_(text), name_(name), error_(error) {}

    std::optional<ReplayFile> run() {
        ReplayFile r;
        r.name = name_;
        if (!magic()) return std::nullopt;
        r.version = version_;
        bool ended = false;
        while (next()) {
            if (line_.empty() || line_[0] == '#') continue;
            if (ended) return fail("nothing may follow the end line");
            const auto w = words(line_);
            if (w.empty()) continue;
            // A faulty header line also returns false from header and so reaches frame, which
            // calls it unknown. That second message is dropped because fail keeps the first.
            if (!header(w, r.start, r.frames.empty()) && !frame(w, r, ended)) return std::nullopt;
            if (!error_.empty()) return std::nullopt;
        }
        // next returns false both at the end of the text and on an overlong line; the error tells
        // the two apart.
        if (!error_.empty()) return std::nullopt;
        if (!ended)
            return fail("the file ends after frame " + std::to_string(r.frameCount) +
                        " without its end line: it was cut short");
        return r;
    }

private:
    // Moves to the next line and counts it from 1. A last line without a newline is still read,
    // and a newline at the very end adds no empty line after it.
    bool next() {
        if (pos_ >= text_.size()) return false;
        size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        ++lineNo_;
        // Measured before the carriage return is removed, so that byte counts towards the limit.
        if (end - pos_ > ReplayFile::kMaxLineBytes) {
            fail("the line is longer than " + std::to_string(ReplayFile::kMaxLineBytes) + " bytes");
            return false;
        }
        line_ = text_.substr(pos_, end - pos_);
        if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
        // This can land one past the size of the text when the last line has no newline, which is
        // why the test at the top uses >=.
        pos_ = end + 1;
        return true;
    }

    // Keeps the first message, so callers further up may report again without hiding the real
    // cause. The nullopt it returns lets run fail in one statement; bad does the same for the bool
    // methods.
    std::nullopt_t fail(const std::string& why) {
        if (error_.empty())
            error_ = engine::TextQuote::of(name_, 200) + ": line " + std::to_string(lineNo_) +
                     ": " + why;
        return std::nullopt;
    }
    bool bad(const std::string& why) {
        fail(why);
        return false;
    }

    bool magic() {
        if (!next()) {
            lineNo_ = 1;
            return bad("an empty file, not a replay");
        }
        const auto w = words(line_);
        if (w.size() != 2 || w[0] != ReplayFile::kMagic)
            return bad("not a replay (it must start with \"" + std::string(ReplayFile::kMagic) +
                       " " + std::to_string(ReplayFile::kVersion) + "\")");
        if (!integer(w[1], ReplayFile::kOldestVersion, ReplayFile::kVersion, version_))
            return bad("replay version " + quoted(w[1]) +
                       " is not one this game reads (it reads versions " +
                       std::to_string(ReplayFile::kOldestVersion) + " to " +
                       std::to_string(ReplayFile::kVersion) + ")");
        return true;
    }

    /// A line of how the run starts: true when `w` is one (with error_ set when it is wrong).
    bool header(const std::vector<std::string_view>& w, ReplayFile::Start& s, bool beforeFrames) {
        const std::string_view key = w[0];
        if (key != "seed" && key != "level" && key != "survival" && key != "splash" &&
            key != "content")
            return false;
        // The test is for frame entries, not for frame-section keys, so dt and screen lines may
        // still stand between header lines.
        if (!beforeFrames) return bad(std::string(key) + " must come before the frames");
        if (key == "content") {
            // The folder is cut from the raw line rather than taken from the words, so spaces
            // inside a path survive: "content my data/v1" gives "my data/v1".
            const std::string_view rest = line_.substr(line_.find("content") + 7);
            const size_t at = rest.find_first_not_of(' ');
            if (at == std::string_view::npos) return bad("content needs a folder");
            s.contentDir = std::string(rest.substr(at));
            return true;
        }
        if (w.size() != 2) return bad(std::string(key) + " takes one value");
        if (key == "seed") {
            if (!integer(w[1], 0u, 4294967295u, s.seed))
                return bad("seed takes a number from 0 to 4294967295, not " + quoted(w[1]));
        } else if (key == "level") {
            int level = 0;
            if (w[1] == "stored") {
                s.level.reset();
            } else if (integer(w[1], 1, 99, level)) {
                s.level = level;
            } else {
                return bad("level takes a number from 1 to 99 or \"stored\", not " + quoted(w[1]));
            }
            s.levelLine = lineNo_;
        } else {
            int flag = 0;
            if (!integer(w[1], 0, 1, flag))
                return bad(std::string(key) + " takes 0 or 1, not " + quoted(w[1]));
            (key == "survival" ? s.survival : s.splash) = flag == 1;
        }
        return true;
    }

    // frameCount never exceeds kMaxFrames, so the subtraction cannot wrap, whereas adding first
    // would need its own overflow check. With 1,999,999,999 frames read, a count of 1 passes and 2
    // is refused.
    bool addFrames(ReplayFile& r, uint64_t count) {
        if (!haveDt_) return bad("a frame before any dt line");
        if (count > ReplayFile::kMaxFrames - r.frameCount)
            return bad("more than " + std::to_string(ReplayFile::kMaxFrames) + " frames");
        r.frameCount += count;
        return true;
    }

    bool frame(const std::vector<std::string_view>& w, ReplayFile& r, bool& ended) {
        const std::string_view key = w[0];
        if (key == "dt") {
            // Up to the longest frame a world steps, with room to spare.
            if (w.size() != 2 || !real(w[1], 10.0f, dt_) || dt_ < 0)
                return bad("dt takes a time step in seconds from 0 to 10");
            haveDt_ = true;
            return true;
        }
        if (key == "screen") {
            int width = 0, height = 0;
            if (w.size() != 3 || !integer(w[1], 0, 16384, width) ||
                !integer(w[2], 0, 16384, height))
                return bad("screen takes a width and a height in pixels (0 to 16384)");
            // Stays in force for later frames until another screen line; dt works the same way.
            screen_ = {static_cast<float>(width), static_cast<float>(height)};
            return true;
        }
        if (key == "idle") {
            uint64_t count = 0;
            if (w.size() != 2 || !integer(w[1], uint64_t{1}, ReplayFile::kMaxFrames, count))
                return bad("idle takes a count of frames from 1 to " +
                           std::to_string(ReplayFile::kMaxFrames));
            if (!addFrames(r, count)) return false;
            // One entry stands for the whole run, so a long idle stretch costs no more memory than
            // a single frame.
            r.frames.push_back({dt_, screen_, count, {}});
            repeatable_ = false;
            return true;
        }
        if (key == "f") {
            ReplayFile::Frame f{dt_, screen_, 1, {}};
            // A bare "f" is valid and gives one frame without events.
            if (!events(w, f.events)) return false;
            if (!addFrames(r, 1)) return false;
            r.frames.push_back(std::move(f));
            last_ = r.frames.size() - 1;
            repeatable_ = true;
            return true;
        }
        if (key == "again") {
            uint64_t count = 0;
            if (w.size() != 2 || !integer(w[1], uint64_t{1}, ReplayFile::kMaxFrames, count))
                return bad("again takes a count of frames from 1 to " +
                           std::to_string(ReplayFile::kMaxFrames));
            // Several again lines may follow one events line, as last_ stays on that line: "f pm 1
            // 2", "again 3", "again 2" make six frames. Each entry takes the current dt and
            // screen, which may have changed since the events line.
            if (last_ == SIZE_MAX || !repeatable_) return bad("again must follow a line of events");
            if (!addFrames(r, count)) return false;
            // Shares nothing with the line it repeats; the copy is bounded by that line.
            ReplayFile::Frame f{dt_, screen_, count, r.frames[last_].events, true};
            r.frames.push_back(std::move(f));
            return true;
        }
        if (key == "react") {
            if (version_ < 2)
                return bad("react is a line of version 2 replays; this file is version " +
                           std::to_string(version_));
            if (w.size() != 2)
                return bad("react takes the name of one of the neighbour's animation states");
            if (w[1].size() > ReplayFile::kMaxStateBytes || !NeighbourReaction::knows(w[1]))
                return bad(
                    "react takes the name of one of the neighbour's animation states, "
                    "not " +
                    quoted(w[1].substr(0, ReplayFile::kMaxStateBytes)));
            if (r.frameCount == 0) return bad("react must follow the frame it was staged in");
            // frameCount is the 1-based number of the latest frame, so after "idle 5" at the start
            // a reaction belongs to frame 5.
            r.reactions.push_back({r.frameCount, std::string(w[1]), lineNo_});
            // An again line repeats the frame before a reaction, not across it.
            repeatable_ = false;
            return true;
        }
        if (key == "end") {
            uint64_t count = 0;
            if (w.size() != 2 || !integer(w[1], uint64_t{0}, ReplayFile::kMaxFrames, count))
                return bad("end takes the count of frames");
            // The count is in frames, not lines: "f", "again 3" and "idle 10" need "end 14".
            if (count != r.frameCount)
                return bad("the end line counts " + std::to_string(count) +
                           " frames, the file has " + std::to_string(r.frameCount));
            ended = true;
            return true;
        }
        return bad("unknown line " + quoted(key));
    }

    bool events(const std::vector<std::string_view>& w, std::vector<InputEvent>& out) {
        size_t i = 1;
        while (i < w.size()) {
            if (out.size() == ReplayFile::kMaxEventsPerFrame)
                return bad("more than " + std::to_string(ReplayFile::kMaxEventsPerFrame) +
                           " events in one frame");
            const EventCode* code = nullptr;
            for (const EventCode& c : kCodes)
                if (w[i] == c.code) code = &c;
            const std::string where = "event " + std::to_string(out.size() + 1);
            if (!code) return bad(where + ": unknown event " + quoted(w[i]));
            // Operand words this code needs; "td 3 100 200" needs three. Checking here lets the
            // reads below advance i without testing the bounds again.
            const size_t need =
                (code->hasId ? 1 : 0) + (code->hasPosition ? 2 : 0) + (code->hasKey ? 1 : 0);
            if (w.size() - i - 1 < need) return bad(where + " (" + code->code + ") is cut short");
            ++i;
            InputEvent e;
            e.type = code->type;
            if (code->hasId && !integer(w[i++], -1000000000, 1000000000, e.id))
                return bad(where + ": a button or finger number from -1e9 to 1e9");
            // The || reads x before y, and i moves on with each read, so the order matters.
            if (code->hasPosition &&
                (!real(w[i++], 1e6f, e.position.x) || !real(w[i++], 1e6f, e.position.y)))
                return bad(where + ": a position in pixels, within a million");
            if (code->hasKey) {
                const std::string_view key = w[i++];
                if (!engine::enumFromName(key, e.key))
                    return bad(where + ": unknown key " + quoted(key));
            }
            out.push_back(e);
        }
        return true;
    }

    std::string_view text_;
    const std::string& name_;
    std::string& error_;
    size_t pos_ = 0;
    int lineNo_ = 0;
    int version_ = 0;
    std::string_view line_;
    float dt_ = 0;
    bool haveDt_ = false;
    // An index rather than a pointer, because the frames vector may reallocate as it grows.
    // SIZE_MAX means no events line yet.
    size_t last_ = SIZE_MAX;   // the frame of the last events line
    // A react line clears this too, while dt and screen lines leave it alone.
    bool repeatable_ = false;  // no idle frames since it
    // The size given to frames that come before any screen line.
    engine::Vec2 screen_{1280, 720};
};

}  // namespace

std::optional<ReplayFile> ReplayFile::parse(std::string_view text, const std::string& name,
                                            std::string& error) {
    // Text left from an earlier call would make the parser fail at once and would hide the new
    // message.
    error.clear();
    return Parser(text, name, error).run();
}

std::optional<ReplayFile> ReplayFile::read(const std::filesystem::path& file, std::string& error) {
    const auto text = engine::BoundedFile::read(file, kMaxFileBytes, "a replay", error);
    if (!text) return std::nullopt;
    return parse(*text, file.string(), error);
}

// to_chars without a precision gives the shortest text that reads back to the same float, whatever
// the locale: 0.1f becomes "0.1".
std::string ReplayFile::number(float v) {
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, ptr) : "0";
}

// An unset level is written as "stored", which header reads back as unset. No dt line is included,
// so the writer must add one before the first frame.
std::string ReplayFile::headerText(const Start& s) {
    std::ostringstream out;
    out << kMagic << " " << kVersion << "\n";
    out << "seed " << s.seed << "\n";
    out << "level " << (s.level ? std::to_string(*s.level) : "stored") << "\n";
    out << "survival " << (s.survival ? 1 : 0) << "\n";
    out << "splash " << (s.splash ? 1 : 0) << "\n";
    if (s.contentDir) out << "content " << *s.contentDir << "\n";
    return out.str();
}

// The state must be a single word the neighbour knows, and the line must come after the frame it
// belongs to, or parsing refuses it.
std::string ReplayFile::reactLine(const std::string& state) {
    return "react " + state;
}

// The inverse of Parser::events: a touch down of finger 3 at (10, 20.5) gives "f td 3 10 20.5". An
// empty span gives a bare "f". The line reads back only if the span holds at most
// kMaxEventsPerFrame events.
std::string ReplayFile::eventsLine(std::span<const InputEvent> events) {
    std::string line = "f";
    for (const InputEvent& e : events) {
        const EventCode& c = codeOf(e.type);
        line += ' ';
        line += c.code;
        if (c.hasId) line += ' ' + std::to_string(e.id);
        if (c.hasPosition) line += ' ' + number(e.position.x) + ' ' + number(e.position.y);
        if (c.hasKey) line += std::string(" ") + engine::enumName(e.key);
    }
    return line;
}
