/*
 * Checks the analytics sink at two levels: the text of a single event line, then files written
 * through record and read back. The file tests cover appending across sinks, moving a full file
 * aside to a ".1" name, and a path that cannot be opened. Reading back goes through lines and
 * eventOf, so a line that is not valid JSON throws and fails the test.
 */
#include "frontend/platform/JsonLinesAnalytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

std::string eventOf(const std::string& line) {
    return nlohmann::json::parse(line).at("event").get<std::string>();
}

}  // namespace

TEST(JsonLinesAnalytics, EachEventIsOneJsonLineAppendedInOrder) {
    // Game time is rounded to three decimals, 12.34567 to 12.346, and clock time 0 is written as
    // the UTC epoch.
    EXPECT_EQ(JsonLinesAnalytics::line("Level1:Tool1:Placed", 12.34567, 0),
              R"({"event":"Level1:Tool1:Placed","gameTime":12.346,"time":"1970-01-01T00:00:00Z"})");
    // Content-made names may hold anything: quotes, newlines, bytes that are not UTF-8.
    const auto odd = nlohmann::json::parse(JsonLinesAnalytics::line("a\"b\nc\xff", 0, 0));
    // The lone byte FF is not valid UTF-8, so it comes back as U+FFFD, whose encoding is EF BF BD.
    EXPECT_EQ(odd.at("event"), "a\"b\nc\xEF\xBF\xBD");

    TempDir dir;
    const auto file = dir.path() / "sub" / JsonLinesAnalytics::kFileName;
    {
        // The scope ends the first sink before another opens the same path. The folder "sub" does
        // not exist yet, so the sink has to create it.
        JsonLinesAnalytics sink(file);
        sink.record("One", 1);
        sink.record("Two", 2);
    }
    JsonLinesAnalytics again(file);
    again.record("Three", 3);
    const auto got = lines(file);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(eventOf(got[0]), "One");
    EXPECT_EQ(eventOf(got[2]), "Three") << "a later run appends";
}

TEST(JsonLinesAnalytics, AFullFileIsMovedAsideSoTheTwoStayWithinTwiceTheCap) {
    TempDir dir;
    const auto file = dir.path() / JsonLinesAnalytics::kFileName;
    // One line takes roughly 65 bytes, so about six fit in 400 and fifty events force several
    // moves.
    const uint64_t cap = 400;
    JsonLinesAnalytics sink(file, cap);
    for (int i = 0; i < 50; ++i)
        sink.record("Event" + std::to_string(i), i);
    auto old = file;
    old += ".1";
    ASSERT_TRUE(std::filesystem::exists(old));
    EXPECT_LE(std::filesystem::file_size(file), cap);
    EXPECT_LE(std::filesystem::file_size(old), cap);
    const auto newest = lines(file);
    ASSERT_FALSE(newest.empty());
    EXPECT_EQ(eventOf(newest.back()), "Event49");
    // If the new file holds 6 lines, they are Event44 to Event49, and the old one must end at
    // Event43: no event is lost at the move.
    EXPECT_EQ(eventOf(lines(old).back()), "Event" + std::to_string(49 - newest.size()))
        << "the moved file ends where the new one starts";
}

TEST(JsonLinesAnalytics, AFileThatCannotBeWrittenIsReportedOnceAndEventsAreDropped) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "taken");
    // A directory in the file's place makes opening it for writing fail whatever the user's
    // rights.
    JsonLinesAnalytics sink(dir.path() / "taken");
    std::vector<std::string> errors;
    sink.setErrorHandler([&](const std::string& e) { errors.push_back(e); });
    sink.record("One", 1);
    sink.record("Two", 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("taken"), std::string::npos) << errors[0];
    EXPECT_TRUE(sink.failed());
}
