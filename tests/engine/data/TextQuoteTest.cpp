/*
 * Feeds strings to TextQuote and JsonText and compares the quoted text, or the position and
 * wording of the reported problem, with expected values.
 */
#include "engine/data/TextQuote.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/JsonText.h"

namespace {

using engine::JsonText;
using engine::TextQuote;

TEST(TextQuote, EscapesWhatIsNotTextAndCutsLongTextShort) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    // The string with the zero byte needs its length, 14, because a plain literal would end at
    // that byte.
    const Case cases[] = {
        {"plain words", "plain words"},
        {"tab\there\nline\r", "tab\\there\\nline\\r"},
        {std::string("nul\0bell\x07 del\x7f", 14), "nul\\x00bell\\x07 del\\x7f"},
        {"caf\xc3\xa9 \xe2\x80\xa6", "caf\xc3\xa9 \xe2\x80\xa6"},  // UTF-8 stays as it is
        {"\xff\xc3(\xed\xa0\x80", "\\xff\\xc3(\\xed\\xa0\\x80"},   // not UTF-8 is escaped
        {std::string(100, 'a'), std::string(80, 'a') + "…"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextQuote::of(c.text), c.quoted) << c.text;
}

TEST(JsonText, ReportsTheLineAndColumnOfMalformedOrTooDeepText) {
    struct Case {
        std::string text;
        size_t line, column;
        std::string problem;
    };
    // In the second text the brace is level 1, so the 256th bracket opens level 257; six
    // characters stand before the brackets, which gives column 262. Brackets inside the string
    // don't count.
    const Case cases[] = {
        {"{\n  \"a\": }", 2, 8, "syntax error"},
        {"{\"a\": \"[[[[\",\n \"b\": " + std::string(257, '[') + std::string(257, ']') + "}", 2,
         262, "nest deeper than 256 levels"},
        {"{\"a\": [1,\n 2E466]}", 2, 2, "number too large: 2E466"},
    };
    for (const Case& c : cases) {
        nlohmann::json doc;
        const auto problem = JsonText::parse(c.text, doc);
        ASSERT_TRUE(problem.has_value()) << c.text;
        EXPECT_EQ(problem->line, c.line);
        EXPECT_EQ(problem->column, c.column);
        EXPECT_NE(problem->message.find(c.problem), std::string::npos) << problem->message;
    }
    nlohmann::json doc;
    // Exactly 256 levels are still accepted, so no problem comes back.
    EXPECT_FALSE(JsonText::parse(std::string(256, '[') + std::string(256, ']'), doc));
}

}  // namespace
