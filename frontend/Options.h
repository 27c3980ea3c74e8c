#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "frontend/render/RenderSettings.h"

/// The command line of the tiptoe program.
struct Options {
    bool headless = false;
    bool help = false;
    std::optional<int> level;
    int frames = 600;
    /// --frames was given (screenshots and benchmarks have their own defaults).
    bool framesGiven = false;
    /// Render offscreen (with --headless) or from the window and save a PNG.
    std::optional<std::string> screenshot;
    /// Render the gameplay level offscreen and print frame-time percentiles.
    bool benchRender = false;
    /// Pixel size of the window or the offscreen image.
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Fraction of the resolution the 3D view is drawn at (--render-scale), when given.
    std::optional<float> renderScale;
    std::optional<LightingMode> lighting;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    /// The settings file (--settings); a window run uses the default file without it.
    std::optional<std::string> settingsFile;
    /// A bot script to play headless on the built level (--script).
    std::optional<std::string> script;
    unsigned seed = 1;
    /// --quiet: the log's warnings and errors are not echoed to stderr.
    bool quiet = false;
    /// --survival: play the survival episode instead of the normal one.
    bool survival = false;
    /// --print-sounds: a headless run prints every sound it starts, with its clip.
    bool printSounds = false;
    /// --splash: a headless run starts at the splash too.
    bool splash = false;
    /// --check-content [DIR]: check the content folder (empty: the program's) and exit.
    std::optional<std::string> checkContent;

    /// The run starts at the splash (and the menu) rather than in a level: always with
    /// --splash, and in the window unless a level or the survival episode was asked for.
    bool startsAtSplash() const {
        return splash || (!headless && !benchRender && !level && !survival);
    }

    /// Parses argv; on a bad argument returns nothing and sets `error`.
    static std::optional<Options> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
    /// Where the program echoes the log's warnings and errors: `err`, or nowhere when quiet.
    std::ostream* logEcho(std::ostream& err) const { return quiet ? nullptr : &err; }
};
