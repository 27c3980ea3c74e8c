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
    /// Build levels 1 and 2 (or --level's) again and again and print load-time figures.
    bool benchLoad = false;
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
    /// --record: write the run's start and input to this replay file.
    std::optional<std::string> record;
    /// --replay: play the run a replay file holds (its start options come from the file).
    std::optional<std::string> replay;
    unsigned seed = 1;
    /// --seed was given.
    bool seedGiven = false;
    /// --quiet: the log's warnings and errors are not echoed to stderr.
    bool quiet = false;
    /// --survival: play the survival episode instead of the normal one.
    bool survival = false;
    /// --print-sounds: a headless run prints every sound it starts, with its clip.
    bool printSounds = false;
    /// --print-memory S: a headless run prints the program's resident memory every S seconds of
    /// game time (what the soak watches for growth).
    std::optional<int> printMemory;
    /// --splash: a headless run starts at the splash too.
    bool splash = false;
    /// --scene FILE: the run starts in this scene (a content path) instead of a level, for
    /// looking at content that no level shows yet, such as the kit's models.
    std::optional<std::string> scene;
    /// --check-content [DIR]: check the content folder (empty: the program's) and exit.
    std::optional<std::string> checkContent;

    /// The run starts at the splash (and the menu) rather than in a level: always with
    /// --splash, and in the window unless a level, the survival episode or a scene was asked
    /// for.
    bool startsAtSplash() const {
        return !scene && (splash || (!headless && !benchRender && !level && !survival));
    }

    /// Parses argv; on a bad argument returns nothing and sets `error`.
    static std::optional<Options> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
    /// Where the program echoes the log's warnings and errors: `err`, or nowhere when quiet.
    std::ostream* logEcho(std::ostream& err) const { return quiet ? nullptr : &err; }
};
