#pragma once
#include <string>
#include <vector>

/// Frame times of a run and their percentiles (nearest rank).
class FrameTimeStats {
public:
    explicit FrameTimeStats(size_t expected = 0) { samples_.reserve(expected); }
    void add(double milliseconds) { samples_.push_back(milliseconds); }
    size_t count() const { return samples_.size(); }
    /// The smallest sample at or above `p` percent of the samples (p in 0..100); 0 when empty.
    double percentile(double p) const;
    double mean() const;
    /// "median 8.1 ms, p95 9.0 ms, p99 9.7 ms, mean 8.2 ms (123 fps at the median)".
    std::string summary() const;

private:
    std::vector<double> samples_;
};
