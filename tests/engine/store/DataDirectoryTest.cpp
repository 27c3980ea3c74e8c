/*
 * Runs one table of environments through both path functions: the data directory itself and the
 * progress file inside it. An override wins, then an absolute XDG_DATA_HOME, then an absolute
 * HOME, and otherwise the result is an empty path. A scoped guard sets the two variables for a
 * case and puts the old values back.
 */
#include "engine/store/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets (or, with nullopt, unsets) an environment variable and restores it at the end.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string before the change below, because setenv may invalidate the pointer
        // getenv returned. A variable that was not set leaves old_ empty, so the destructor unsets
        // it again.
        if (const char* old = std::getenv(name)) old_ = old;
        apply(value);
    }
    ~ScopedEnvironment() { apply(old_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Not a copy: the name must outlive the guard, which string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

struct Case {
    const char* name;
    std::optional<fs::path> override;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    fs::path expected;
};

const Case kCases[] = {
    {"override wins", fs::path("/games/saves"), "/xdg", "/home/ann", "/games/saves"},
    {"XDG_DATA_HOME", std::nullopt, "/xdg/data", "/home/ann", "/xdg/data/tiptoe"},
    {"HOME without XDG_DATA_HOME", std::nullopt, std::nullopt, "/home/ann",
     "/home/ann/.local/share/tiptoe"},
    {"empty XDG_DATA_HOME", std::nullopt, "", "/home/ann", "/home/ann/.local/share/tiptoe"},
    {"relative XDG_DATA_HOME", std::nullopt, "data", "/home/ann", "/home/ann/.local/share/tiptoe"},
    {"nothing known", std::nullopt, std::nullopt, std::nullopt, ""},
    {"relative HOME", std::nullopt, std::nullopt, "ann", ""},
    {"empty HOME", std::nullopt, "", "", ""},
};

TEST(DataDirectory, ResolvesOverrideThenXdgDataHomeThenHome) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Both guards end with the iteration, so a case does not see the variables of the one
        // before.
        const ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgDataHome);
        const ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(dataDirectory(c.override), c.expected);
    }
}

TEST(DataDirectory, ProgressStoreFileIsInTheDataDirectory) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgDataHome);
        const ScopedEnvironment home("HOME", c.home);
        // Joining an empty directory with the name would give a relative "progress.db" in the
        // working directory, so an unknown directory must yield an empty path instead.
        const fs::path expected = c.expected.empty() ? fs::path() : c.expected / "progress.db";
        EXPECT_EQ(progressStoreFile(c.override), expected);
    }
}

}  // namespace
}  // namespace engine
