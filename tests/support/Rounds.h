#pragma once
// Round counts of the randomized store tests: short in the suite, longer from
// scripts/store-crash.sh, which sets the variable.
#include <cstdlib>
#include <string>

/// The positive integer in environment variable `name`, else `suiteDefault`.
inline int roundsFromEnvironment(const char* name, int suiteDefault) {
    const char* text = std::getenv(name);
    if (text == nullptr) return suiteDefault;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value > 0 && value < 100000000 ? static_cast<int>(value)
                                                                         : suiteDefault;
}
