#include "frontend/Options.h"

#include <charconv>
#include <cstdlib>

namespace {

bool toInt(const std::string& text, long long min, long long max, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= min && out <= max;
}

}  // namespace

std::optional<Options> Options::parse(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--level") {
            const std::string* v = value("a level number");
            if (!v) return std::nullopt;
            if (!toInt(*v, 1, 99, n)) {
                error = "--level takes a number from 1 to 99, not '" + *v + "'";
                return std::nullopt;
            }
            o.level = static_cast<int>(n);
        } else if (a == "--frames") {
            const std::string* v = value("a frame count");
            if (!v) return std::nullopt;
            if (!toInt(*v, 0, 100000000, n)) {
                error = "--frames takes a count of frames, not '" + *v + "'";
                return std::nullopt;
            }
            o.frames = static_cast<int>(n);
            o.framesGiven = true;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
            if (!toInt(*v, 0, 4294967295LL, n)) {
                error = "--seed takes a number from 0 to 4294967295, not '" + *v + "'";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--screenshot") {
            const std::string* v = value("a PNG file name");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--bench-render") {
            o.benchRender = true;
        } else if (a == "--render-scale") {
            const std::string* v = value("a fraction from 0.25 to 1");
            if (!v) return std::nullopt;
            char* end = nullptr;
            const float f = std::strtof(v->c_str(), &end);
            if (v->empty() || *end != '\0' || !(f >= 0.25f && f <= 1.0f)) {
                error = "--render-scale takes a fraction from 0.25 to 1, not '" + *v + "'";
                return std::nullopt;
            }
            o.renderScale = f;
        } else if (a == "--lighting") {
            const std::string* v = value("auto, pixel or vertex");
            if (!v) return std::nullopt;
            o.lighting = lightingModeNamed(*v);
            if (!o.lighting) {
                error = "--lighting takes auto, pixel or vertex, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--size") {
            const std::string* v = value("a size like 1280x720");
            if (!v) return std::nullopt;
            const size_t x = v->find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !toInt(v->substr(0, x), 16, 16384, w) ||
                !toInt(v->substr(x + 1), 16, 16384, h)) {
                error = "--size takes WIDTHxHEIGHT in pixels (16 to 16384), not '" + *v + "'";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--data-dir") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--content") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            o.contentDir = *v;
        } else if (a == "--script") {
            const std::string* v = value("a script file");
            if (!v) return std::nullopt;
            o.script = *v;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

const char* Options::usage() {
    return "usage: tiptoe [--headless] [--level N] [--frames N] [--seed S]\n"
           "              [--screenshot FILE.png] [--size WxH] [--fullscreen] [--bench-render]\n"
           "              [--render-scale F] [--lighting auto|pixel|vertex]\n"
           "              [--data-dir DIR] [--content DIR] [--script FILE]\n"
           "  (no option)     open the game in a window\n"
           "  --headless      run without a window: build the level, run the frames, report\n"
           "  --level N       play level N this run (progress is not changed)\n"
           "  --frames N      frames to run headless, at 1/60 s each (default 600; 30 before a\n"
           "                  screenshot, 600 for --bench-render)\n"
           "  --screenshot F  save frame N as a PNG: offscreen with --headless (EGL, no display\n"
           "                  needed), else from the window, which then closes\n"
           "  --size WxH      window or image size in pixels (default 1280x720)\n"
           "  --fullscreen    start the window fullscreen (F11 toggles it)\n"
           "  --bench-render  render the gameplay level offscreen and print frame times\n"
           "  --render-scale F  draw the 3D view at F (0.25..1) of the resolution\n"
           "  --lighting M    light surfaces per pixel or per vertex (default auto: per vertex\n"
           "                  on a software rasteriser)\n"
           "  --seed S        seed of the game's random numbers (default 1)\n"
           "  --data-dir DIR  where progress is kept (default: $XDG_DATA_HOME/tiptoe)\n"
           "  --content DIR   the game's content folder\n"
           "  --script FILE   with --headless: play a bot script on the level and print the\n"
           "                  neighbour's state changes, until the script ends plus 2 s;\n"
           "                  with --bench-render: time the frames while it plays\n";
}
