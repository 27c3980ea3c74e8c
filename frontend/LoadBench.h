#pragma once
#include <filesystem>
#include <iosfwd>
#include <vector>

#include "frontend/Options.h"

/// `--headless --bench-load`: builds level 1 and level 2 (or the one of --level) again and again,
/// each time in a fresh engine (nothing cached from the run before, as at the program's start),
/// and prints the median, min and max time from starting to build the level (the gameplay scene
/// it lives in included) to its first frame being stepped, and each stage's share.
class LoadBench {
public:
    /// Runs of each level timed, after one untimed run that warms the file cache.
    static constexpr int kRuns = 25;

    LoadBench(const Options& options, std::filesystem::path contentRoot)
        : options_(options), root_(std::move(contentRoot)) {}
    int run(std::ostream& out, std::ostream& err);

private:
    Options options_;
    std::filesystem::path root_;
};
