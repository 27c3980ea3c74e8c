#pragma once
#include <filesystem>
#include <iosfwd>
#include <vector>

#include "frontend/Options.h"

/// `--bench-load`: builds level 1 and level 2 (or the one of --level) again and again, each time
/// in a fresh engine (nothing loaded kept from the run before, as at the program's start), and
/// prints the median, min and max time from starting to build the level (the gameplay scene it
/// lives in included) to its first frame being stepped, and each stage's share: once with every
/// load baking its navigation (a first start), once with the bake kept in a cache folder from
/// the first load (every later start).
class LoadBench {
public:
    /// Runs of each level timed, after one untimed run that warms the file cache.
    static constexpr int kRuns = 25;

    LoadBench(const Options& options, std::filesystem::path contentRoot)
        : options_(options), root_(std::move(contentRoot)) {}
    int run(std::ostream& out, std::ostream& err);

private:
    /// One level's runs with the engine's cache folder `cache` (empty: none), printed under
    /// `title`; false, reported on `err`, when a load fails.
    bool series(int level, const std::filesystem::path& cache, const char* title, std::ostream& out,
                std::ostream& err) const;

    Options options_;
    std::filesystem::path root_;
};
