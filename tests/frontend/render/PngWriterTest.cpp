/*
 * Writes a small image as PNG and checks the signature on disk, then checks that failed writes
 * return false with the cause in the error text.
 */
#include "frontend/render/PngWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/TempDir.h"

namespace {

TEST(PngWriter, WritesAPngAndReportsEveryFailureToWrite) {
    const std::vector<uint8_t> rgb(4 * 2 * 3, 200);
    const TempDir dir;
    std::string error;
    ASSERT_TRUE(PngWriter::write(dir / "shot.png", 4, 2, rgb, error)) << error;
    std::ifstream in(dir / "shot.png", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");

    struct Case {
        std::filesystem::path file;
        std::string problem;
    };
    // /dev/full opens but refuses the data with ENOSPC, so it covers a failure after opening; the
    // missing folder covers one at opening.
    const Case cases[] = {
        {"/dev/full", "cannot write /dev/full (No space left on device)"},
        {dir / "no-such-folder" / "shot.png", "No such file or directory"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(PngWriter::write(c.file, 4, 2, rgb, error)) << c.file;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

}  // namespace
