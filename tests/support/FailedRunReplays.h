#pragma once
// The replays of the shipped games a test played, written when the test fails: kept when each
// game goes, written at the test's end if it failed by then (a test may check what a game left
// after the game is gone), to failed-runs/ of the folder the test runs in (the build tree under
// ctest; TIPTOE_KEEP_DIR elsewhere), with their paths and the command that plays them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

class FailedRunReplays : public ::testing::EmptyTestEventListener {
public:
    /// The one listener of the test program, appended to its listeners on first use.
    static FailedRunReplays& instance() {
        static FailedRunReplays* one = [] {
            auto* l = new FailedRunReplays;  // the listener list owns it
            ::testing::UnitTest::GetInstance()->listeners().Append(l);
            return l;
        }();
        return *one;
    }

    /// "Suite.Test", or "Suite.Test_1" for a parameter: a file's name.
    static std::string testName() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        if (!test) return "(outside a test)";
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        for (char& c : name)
            if (c == '/' || c == ' ') c = '_';
        return name;
    }

    /// Keeps the replay of a game of the running test; `direct` is where the test first
    /// changed the game directly, if it did.
    void keep(std::string text, std::optional<std::string> direct) {
        if (::testing::UnitTest::GetInstance()->current_test_info())
            kept_.push_back({std::move(text), std::move(direct)});
    }

    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (test.result() && test.result()->Failed()) write();
        kept_.clear();
    }

private:
    struct Kept {
        std::string text;
        std::optional<std::string> direct;
    };

    /// The program next to the test (the front end's tests) or in the build tree's frontend/.
    static std::string program() {
        std::error_code ec;
        const auto here = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
        if (ec) return "tiptoe";
        for (const auto& p : {here / "tiptoe", here / "frontend" / "tiptoe"})
            if (std::filesystem::is_regular_file(p, ec)) return p.string();
        return "tiptoe";
    }

    void write() const {
        const char* keep = std::getenv("TIPTOE_KEEP_DIR");
        const std::filesystem::path dir = keep && *keep
                                              ? std::filesystem::path(keep)
                                              : std::filesystem::current_path() / "failed-runs";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string name = testName();
        for (size_t i = 0; i < kept_.size(); ++i) {
            // Each game of a test has a file of its own.
            const auto file = dir / (name + (i > 0 ? "-" + std::to_string(i + 1) : "") + ".replay");
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << kept_[i].text;
            out.close();
            if (!out) {
                std::cout << "the run's replay could not be written to " << file.string() << "\n";
                continue;
            }
            std::cout << "the run's replay: " << file.string() << "\n"
                      << "  play it: " << program() << " --replay " << file.string()
                      << " --data-dir \"$(mktemp -d)\" (with --headless, its timeline)\n";
            if (kept_[i].direct)
                std::cout << "  the test changed the game directly, not through input, "
                          << *kept_[i].direct << ": the replay holds its input only and differs "
                          << "from there\n";
        }
    }

    std::vector<Kept> kept_;
};
