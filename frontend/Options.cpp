/*
 * Turns the command line into an Options value, or into one error message for the first fault
 * found. The parse loop takes an argument, tries it as a plain switch, then as an option with a
 * value; the latter pulls its value from the same ArgumentReader, so one shared position moves
 * through the arguments. Combinations are checked after the loop, when every flag has been seen,
 * so the order of flags on the line does not matter to them. A failure anywhere drops the partly
 * filled Options, so readers need not undo what they wrote.
 */
#include "frontend/Options.h"

#include <charconv>
#include <cstdlib>

namespace {

// The whole text must be one decimal number: from_chars skips no spaces and takes no plus sign,
// "12x" leaves ptr short of end, and an empty or overflowing text sets ec. Since out may already
// hold a number that is out of range, as with 500 for a limit of 99, use it only after true.
bool toInt(const std::string& text, long long min, long long max, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= min && out <= max;
}

/// Walks the arguments; each reader consumes its flag's value and reports the first fault.
class ArgumentReader {
public:
    // Both references are kept, so the arguments and the error string must outlive the reader.
    ArgumentReader(const std::vector<std::string>& args, std::string& error)
        : args_(args), error_(error) {}

    bool done() const { return i_ >= args_.size(); }
    // Call only while done() is false; there is no bounds check here.
    const std::string& next() { return args_[i_++]; }
    /// The next argument when it is a value rather than another option.
    const std::string* optionalValue() {
        // An argument that starts with two dashes stays unread, so the parse loop meets it next as
        // an option of its own.
        if (done() || args_[i_].rfind("--", 0) == 0) return nullptr;
        return &next();
    }

    /// The value after `flag`, or null (with the error) when the line ends first.
    const std::string* value(const std::string& flag, const char* what) {
        // Only the end of the line counts as a missing value. Whatever comes next is taken, dashes
        // included, so "--seed -1" gets as far as the range check and is refused there.
        if (done()) {
            error_ = flag + " needs " + what;
            return nullptr;
        }
        return &next();
    }
    bool text(const std::string& flag, const char* what, std::optional<std::string>& out) {
        const std::string* v = value(flag, what);
        if (v) out = *v;
        return v != nullptr;
    }
    /// An integer in [min, max]; `range` words the refusal ("a number from 1 to 99").
    bool integer(const std::string& flag, const char* what, long long min, long long max,
                 const char* range, long long& out) {
        const std::string* v = value(flag, what);
        if (!v) return false;
        // The words in range must match min and max; nothing ties them together, so change them as
        // a pair.
        if (!toInt(*v, min, max, out)) return fail(flag + " takes " + range + ", not '" + *v + "'");
        return true;
    }
    bool renderScale(const std::string& flag, std::optional<float>& out) {
        const std::string* v = value(flag, "a fraction from 0.25 to 1");
        if (!v) return false;
        char* end = nullptr;
        // strtof leaves end at the first character it could not use, so "0.5x" stops at the x and
        // is refused. Empty text would leave end on the terminator and look complete, hence its
        // own test.
        const float f = std::strtof(v->c_str(), &end);
        // Written as a negated range so that NaN, which strtof reads from "nan", is refused too:
        // both comparisons with it are false.
        if (v->empty() || *end != '\0' || !(f >= 0.25f && f <= 1.0f))
            return fail(flag + " takes a fraction from 0.25 to 1, not '" + *v + "'");
        out = f;
        return true;
    }
    bool lighting(const std::string& flag, std::optional<LightingMode>& out) {
        const std::string* v = value(flag, "auto, pixel or vertex");
        if (!v) return false;
        // An unknown name leaves out empty, which is the failure test.
        out = lightingModeNamed(*v);
        if (!out) return fail(flag + " takes auto, pixel or vertex, not '" + *v + "'");
        return true;
    }
    bool size(const std::string& flag, int& width, int& height) {
        const std::string* v = value(flag, "a size like 1280x720");
        if (!v) return false;
        // The first x splits the text: "1280x720" gives "1280" and "720". A second x ends up in
        // the height part, so "1280x720x2" is refused there, and "x720" fails on its empty width.
        const size_t x = v->find('x');
        long long w = 0, h = 0;
        if (x == std::string::npos || !toInt(v->substr(0, x), 16, 16384, w) ||
            !toInt(v->substr(x + 1), 16, 16384, h))
            return fail(flag + " takes WIDTHxHEIGHT in pixels (16 to 16384), not '" + *v + "'");
        // Set only once both halves are good. Their upper bound of 16384 fits an int.
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    // Returns false so that a reader can set the message and give up in one statement.
    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

private:
    const std::vector<std::string>& args_;
    std::string& error_;
    size_t i_ = 0;
};

/// Switches that take no value; false when `a` is none of them.
bool readSwitch(const std::string& a, Options& o) {
    // A match only sets its flag, so giving a switch twice changes nothing. No match leaves both o
    // and the error alone, since the argument may still be an option with a value.
    if (a == "--headless")
        o.headless = true;
    else if (a == "--help" || a == "-h")
        o.help = true;
    else if (a == "--bench-render")
        o.benchRender = true;
    else if (a == "--bench-load")
        o.benchLoad = true;
    else if (a == "--fullscreen")
        o.fullscreen = true;
    else if (a == "--quiet")
        o.quiet = true;
    else if (a == "--survival")
        o.survival = true;
    else if (a == "--print-sounds")
        o.printSounds = true;
    else if (a == "--splash")
        o.splash = true;
    else
        return false;
    return true;
}

/// Options that take a value; false with the error set when the value is bad or `a` is
/// unknown.
bool readValued(const std::string& a, ArgumentReader& in, Options& o) {
    // Wide enough for every range below, including the seed's upper end of 4294967295, which a
    // 32-bit int could not hold; the branches narrow it after the range check.
    long long n = 0;
    if (a == "--level") {
        if (!in.integer(a, "a level number", 1, 99, "a number from 1 to 99", n)) return false;
        o.level = static_cast<int>(n);
    } else if (a == "--frames") {
        if (!in.integer(a, "a frame count", 0, 100000000, "a count of frames", n)) return false;
        o.frames = static_cast<int>(n);
        // Kept apart from the count because a default must be told from a given number: the
        // offscreen runner takes 30 or 600 frames when this is false, and --replay refuses the
        // flag even if its value equals the default.
        o.framesGiven = true;
    } else if (a == "--seed") {
        if (!in.integer(a, "a number", 0, 4294967295LL, "a number from 0 to 4294967295", n))
            return false;
        o.seed = static_cast<unsigned>(n);
        o.seedGiven = true;
    } else if (a == "--print-memory") {
        if (!in.integer(a, "a number of seconds", 1, 1000000, "a number of seconds from 1", n))
            return false;
        o.printMemory = static_cast<int>(n);
    } else if (a == "--screenshot") {
        return in.text(a, "a PNG file name", o.screenshot);
    } else if (a == "--render-scale") {
        return in.renderScale(a, o.renderScale);
    } else if (a == "--lighting") {
        return in.lighting(a, o.lighting);
    } else if (a == "--size") {
        return in.size(a, o.width, o.height);
    } else if (a == "--data-dir") {
        return in.text(a, "a folder", o.dataDir);
    } else if (a == "--content") {
        return in.text(a, "a folder", o.contentDir);
    } else if (a == "--settings") {
        return in.text(a, "a settings file", o.settingsFile);
    } else if (a == "--script") {
        return in.text(a, "a script file", o.script);
    } else if (a == "--record") {
        return in.text(a, "a replay file to write", o.record);
    } else if (a == "--replay") {
        return in.text(a, "a replay file", o.replay);
    } else if (a == "--scene") {
        return in.text(a, "a scene file", o.scene);
    } else if (a == "--check-content") {
        // The folder may be left out: at the end of the line, or before another option, an empty
        // string is stored instead.
        const std::string* dir = in.optionalValue();
        o.checkContent = dir ? *dir : std::string();
    } else {
        // Stray words without dashes end here too, since a value is consumed by its option.
        return in.fail("unknown option '" + a + "'");
    }
    return true;
}

}  // namespace

std::optional<Options> Options::parse(const std::vector<std::string>& args, std::string& error) {
    Options o;
    ArgumentReader in(args, error);
    while (!in.done()) {
        // The reference stays good while the reader moves on, as args is not changed.
        const std::string& a = in.next();
        // Order matters: readSwitch refuses silently, and readValued sets the error for an unknown
        // name, so it has to come last.
        if (!readSwitch(a, o) && !readValued(a, in, o)) return std::nullopt;
    }
    // A replay's file says how its run starts, and its input replaces any other.
    if (o.replay) {
        // Picks the first clash in this order, not in the order typed: with --seed 5 --level 2 the
        // message names --level. Options missing from the chain, such as --headless, --size and
        // --record, may go with --replay.
        const char* clash = o.scene         ? "--scene"
                            : o.script      ? "--script"
                            : o.level       ? "--level"
                            : o.seedGiven   ? "--seed"
                            : o.survival    ? "--survival"
                            : o.splash      ? "--splash"
                            : o.framesGiven ? "--frames"
                            : o.screenshot  ? "--screenshot"
                            : o.benchRender ? "--bench-render"
                            : o.benchLoad   ? "--bench-load"
                                            : nullptr;
        if (clash) {
            error = std::string("--replay takes the run from its file; ") + clash +
                    " cannot be given with it";
            return std::nullopt;
        }
    }
    if (o.record && o.scene) {
        error = "--record keeps runs of the game's own start; --scene cannot be given with it";
        return std::nullopt;
    }
    if (o.record && o.benchRender) {
        error = "--record keeps a run to play again; --bench-render times frames, not a run";
        return std::nullopt;
    }
    return o;
}

// One literal joined at compile time, so the pointer stays valid for the whole run and must not be
// freed. Numbers in the text repeat values held in code, such as the 25 loads of LoadBench::kRuns,
// the 30 and 600 default frames of the offscreen runner and the 0.25 to 1 of renderScale(); change
// both together.
const char* Options::usage() {
    return "usage: tiptoe [--headless] [--level N] [--frames N] [--seed S]\n"
           "              [--screenshot FILE.png] [--size WxH] [--fullscreen] [--bench-render]\n"
           "              [--render-scale F] [--lighting auto|pixel|vertex]\n"
           "              [--data-dir DIR] [--content DIR] [--settings FILE] [--script FILE]\n"
           "              [--quiet] [--survival] [--print-sounds] [--splash]\n"
           "              [--record FILE] [--replay FILE] [--print-memory S]\n"
           "              [--check-content [DIR]] [--scene FILE] [--bench-load]\n"
           "  (no option)     open the game in a window at the splash and the menu\n"
           "  --headless      run without a window: build the level, run the frames, report\n"
           "  --level N       play level N this run (progress is not changed); the window\n"
           "                  starts at the splash unless --level or --survival is given\n"
           "  --splash        with --headless: start at the splash and the menu instead of\n"
           "                  building the level (a script then plays through the menu)\n"
           "  --survival      play the survival episode (default: the normal levels)\n"
           "  --frames N      frames to run headless, at 1/60 s each (default 600; 30 before a\n"
           "                  screenshot, 600 for --bench-render)\n"
           "  --screenshot F  save frame N as a PNG: offscreen with --headless (EGL, no display\n"
           "                  needed), else from the window, which then closes\n"
           "  --size WxH      window or image size in pixels (default 1280x720)\n"
           "  --fullscreen    start the window fullscreen (F11 toggles it)\n"
           "  --bench-render  render the gameplay level offscreen and print frame times and\n"
           "                  the peak resident memory\n"
           "  --bench-load    with --headless: build levels 1 and 2 (or --level's) 25 times each,\n"
           "                  each from a fresh start, and print the load time by stage\n"
           "  --render-scale F  draw the 3D view at F (0.25..1) of the resolution\n"
           "  --lighting M    light surfaces per pixel or per vertex (default auto: per vertex\n"
           "                  on a software rasteriser)\n"
           "  --seed S        seed of the game's random numbers (default 1)\n"
           "  --data-dir DIR  where progress is kept (default: $XDG_DATA_HOME/tiptoe)\n"
           "  --content DIR   the game's content folder\n"
           "  --settings FILE the player's settings file (default in a window:\n"
           "                  $XDG_CONFIG_HOME/tiptoe/settings.json; headless runs use the\n"
           "                  defaults and save nothing without it)\n"
           "  --script FILE   play a bot script on the level and print the\n"
           "                  neighbour's state changes, until the script ends plus 2 s;\n"
           "                  with --bench-render: time the frames while it plays; with\n"
           "                  --screenshot: take the picture where it has led (headless\n"
           "                  or in the window)\n"
           "  --record FILE   write the run (its start, each frame's time step and input) to a\n"
           "                  replay file, with any run: window, headless, --script\n"
           "  --replay FILE   play a recorded run again, headless or in the window (its seed,\n"
           "                  level, episode and start come from the file) and print the\n"
           "                  game's changes as a bot run does\n"
           "  --print-memory S  with --headless: print the resident memory every S seconds\n"
           "                  of game time; with --screenshot (offscreen or in the window):\n"
           "                  print the peak resident memory once the frames are drawn\n"
           "  --quiet         do not echo the game's log warnings and errors to stderr\n"
           "  --print-sounds  with --headless: print every sound started, with its clip\n"
           "  --scene FILE    start in the scene FILE (a content path, e.g. showcase/Kit.json)\n"
           "                  instead of a level, to look at it (with --screenshot too)\n"
           "  --check-content [DIR]  check every file of the content folder (DIR, else\n"
           "                  --content or the game's own), print each problem with its file\n"
           "                  and place, and exit 1 if there is any\n"
           "\n"
           "controls in the window:\n"
           "  mouse           look (the pointer is captured while playing, free while paused)\n"
           "  WASD, arrows    walk\n"
           "  Shift           run (the Run button)\n"
           "  E               use (the Use button)\n"
           "  F               open or close a door (the Open and Close buttons)\n"
           "  H               hide, and come out again (the Hide button)\n"
           "  Escape, Back    the pause panel; the same again resumes\n"
           "  F11             fullscreen on or off\n"
           "  F5              reload the level from the content files (a level maker's key)\n"
           "  controller      left stick walks, right stick looks, A uses, B hides, X opens\n"
           "                  or closes a door, left shoulder or trigger runs, Start pauses\n"
           "  touch           the on-screen stick, look area and buttons\n";
}
