#pragma once
#include <iosfwd>

#include "frontend/Options.h"

/// Runs the gameplay scene without a window: loads it, runs the frames at the fixed frame
/// time and reports what was built. Returns the process exit code (non-zero on a content error).
class HeadlessRunner {
public:
    explicit HeadlessRunner(const Options& options) : options_(options) {}
    int run(std::ostream& out, std::ostream& err);

private:
    Options options_;
};
