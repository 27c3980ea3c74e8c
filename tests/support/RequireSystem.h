#pragma once
// Tests that drive EGL, OpenAL's loopback device or a virtual X display skip on a machine that
// lacks one. Under CI (CI=true) the runner is meant to have them all, so a missing one fails the
// test instead of letting the suite pass without having run it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testsupport {

inline bool systemMustBePresent() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace testsupport

// Skips the test (or fails it under CI) with `reason`; returns from the calling test or fixture.
#define SKIP_OR_FAIL(reason)                                   \
    do {                                                       \
        if (::testsupport::systemMustBePresent())              \
            FAIL() << "CI=true, so not skipped: " << (reason); \
        else                                                   \
            GTEST_SKIP() << (reason);                          \
    } while (false)
