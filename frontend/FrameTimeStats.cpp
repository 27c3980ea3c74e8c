/*
 * Keeps the samples in the order they were added: each percentile sorts its own copy, and the
 * summary builds its text from these queries.
 */
#include "frontend/FrameTimeStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

double FrameTimeStats::percentile(double p) const {
    if (samples_.empty()) return 0;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    const double clamped = std::clamp(p, 0.0, 100.0);
    // Nearest rank counts from 1: for 10 samples, p95 gives ceil(9.5) = 10, read at index 9. At p
    // = 0 the rank is 0, and subtracting 1 would wrap around.
    const auto rank =
        static_cast<size_t>(std::ceil(clamped / 100.0 * static_cast<double>(sorted.size())));
    return sorted[rank == 0 ? 0 : rank - 1];
}

double FrameTimeStats::mean() const {
    if (samples_.empty()) return 0;
    return std::accumulate(samples_.begin(), samples_.end(), 0.0) /
           static_cast<double>(samples_.size());
}

std::string FrameTimeStats::summary() const {
    const double median = percentile(50);
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "median %.2f ms, p95 %.2f ms, p99 %.2f ms, mean %.2f ms (%.0f fps at the median)",
                  median, percentile(95), percentile(99), mean(),
                  median > 0 ? 1000.0 / median : 0.0);
    return buf;
}
