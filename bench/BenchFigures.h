#pragma once
// Small helpers the benchmarks share for turning timings into the figures they print.
#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

/// Median of the samples (the mean of the middle two for an even count); 0 for none.
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

template <class Duration>
double micros(Duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

template <class Duration>
double millis(Duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace bench
