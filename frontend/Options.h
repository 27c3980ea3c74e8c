#pragma once
#include <optional>
#include <string>
#include <vector>

/// The command line of the tiptoe program.
struct Options {
    bool headless = false;
    bool help = false;
    std::optional<int> level;
    int frames = 600;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    unsigned seed = 1;

    /// Parses argv; on a bad argument returns nothing and sets `error`.
    static std::optional<Options> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
};
