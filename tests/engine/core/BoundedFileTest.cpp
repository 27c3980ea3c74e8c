/*
 * Checks that reading a file is bounded in both time and size. A path that is not a regular file
 * gives no content and an error made of the path and the reason; a regular file is read up to and
 * including the limit of its kind. HostileFiles supplies the awkward paths and the time limit.
 */
#include "engine/core/BoundedFile.h"

#include <gtest/gtest.h>

#include "support/HostileFiles.h"

using engine::BoundedFile;

TEST(BoundedFile, RefusesWhatIsNotARegularFileWithoutBlocking) {
    HostileFiles files;
    const struct {
        std::filesystem::path file;
        const char* why;
    } cases[] = {
        {files.zero, "a character device"},
        {files.fifo, "a pipe (FIFO)"},
        {files.folder, "a directory"},
        {files.dir / "missing.json", "cannot be opened (No such file or directory)"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The result is nested: the outer optional is empty if the read did not return in time,
        // the inner one if it returned and refused. Opening a FIFO for reading normally waits for
        // a writer, hence the limit.
        const auto text = files.within(
            [&] { return BoundedFile::read(c.file, BoundedFile::Kind::Scene, error); });
        ASSERT_TRUE(text.has_value()) << c.file << ": the read blocked";
        EXPECT_FALSE(text->has_value()) << c.file;
        // Searching from position 0 makes this a starts-with test, so the message may go on after
        // the reason.
        EXPECT_EQ(error.rfind(c.file.string() + ": " + c.why, 0), 0u) << error;
    }
}

TEST(BoundedFile, ReadsUpToTheCapOfItsKindAndRefusesMore) {
    HostileFiles files;
    const size_t cap = BoundedFile::limit(BoundedFile::Kind::Settings);
    std::string error;
    const auto atCap = BoundedFile::read(files.sized(cap), BoundedFile::Kind::Settings, error);
    ASSERT_TRUE(atCap.has_value()) << error;
    EXPECT_EQ(atCap->size(), cap);

    const std::filesystem::path big = files.sized(cap + 1);
    EXPECT_FALSE(BoundedFile::read(big, BoundedFile::Kind::Settings, error).has_value());
    EXPECT_EQ(error, big.string() + ": larger than the 1 MiB the settings file may hold; not read");

    // The explicit length of 3 keeps the zero byte inside the string; content must come back by
    // size and not end at the first zero.
    const std::filesystem::path small = files.dir.write("small.txt", std::string("a\0b", 3));
    const auto bytes = BoundedFile::read(small, BoundedFile::Kind::Script, error);
    ASSERT_TRUE(bytes.has_value()) << error;
    EXPECT_EQ(*bytes, std::string("a\0b", 3));
}
