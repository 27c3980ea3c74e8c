/*
 * Checks that an address reaches the opener program as one untouched argument, first in the
 * argument vector and then through a real child process running a script. A program that cannot be
 * found must give an error naming it.
 */
#include "frontend/platform/PosixUrlOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/TempDir.h"

namespace {

// A shell would split this at the semicolon and ampersand and run the touch and id commands.
const std::string kTricky = "https://example.com/?a=1;touch${IFS}pwned&b=$(id) 'q' \"r\"";

TEST(PosixUrlOpener, ArgumentVectorKeepsTheAddressWhole) {
    PosixUrlOpener opener;
    EXPECT_EQ(opener.arguments(kTricky), (std::vector<std::string>{"xdg-open", kTricky}));
}

TEST(PosixUrlOpener, ProgramReceivesTheAddressAsOneArgumentWithNoShell) {
    // A stand-in opener that writes its argument count and first argument.
    const TempDir dir;
    const auto script = dir / "fake-open";
    const auto out = dir / "args.txt";
    {
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    ::chmod(script.c_str(), 0755);

    PosixUrlOpener opener(script.string());
    std::string error;
    ASSERT_TRUE(opener.open(kTricky, error)) << error;
    // Waits for the child to end, so args.txt is complete before it is read.
    opener.reap(true);
    EXPECT_EQ(opener.runningChildren(), 0u);

    std::ifstream in(out);
    const std::string written((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "1\n" + kTricky);
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    // The relative path covers the working directory, which a child process inherits by default.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(PosixUrlOpener, MissingProgramIsAnError) {
    PosixUrlOpener opener("tiptoe-no-such-opener");
    std::string error;
    EXPECT_FALSE(opener.open("https://example.com", error));
    EXPECT_NE(error.find("tiptoe-no-such-opener"), std::string::npos) << error;
}

}  // namespace
