/*
 * Checks the script parser from both sides: one good script must give the expected commands, and
 * each bad script in a table must be refused with its exact message. Both tests go through
 * BotScript::parse, whose result tests false on failure while the reason goes into the string
 * passed in. Messages are compared whole, so rewording one in the parser means changing the table
 * too.
 */
#include <gtest/gtest.h>

#include "tools/bot/BotScript.h"

TEST(BotScript, ReadsEveryCommandAndSkipsComments) {
    std::string error;
    auto script = BotScript::parse(
        "# approach\nwait 1.5\nwalk 2 -3   # into the hall\nrun -4.5 6\ntap HideButton\nsay hello "
        "there\nlook 300 -20 1.5\npose\nkey Escape\nreact PickGiftBox\n\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto& c = script->commands();
    // Stops the test here on a wrong count, as the indexing below would otherwise run past the
    // end.
    ASSERT_EQ(c.size(), 9u);
    EXPECT_EQ(c[0].kind, BotScript::Kind::Wait);
    EXPECT_FLOAT_EQ(c[0].seconds, 1.5f);
    EXPECT_EQ(c[1].kind, BotScript::Kind::Walk);
    EXPECT_FLOAT_EQ(c[1].z, -3);
    // Lines count from 1 and comment lines count too: "# approach" is 1, the wait 2, the walk 3.
    EXPECT_EQ(c[1].line, 3);
    EXPECT_EQ(c[2].kind, BotScript::Kind::Run);
    EXPECT_FLOAT_EQ(c[2].x, -4.5f);
    EXPECT_EQ(c[3].text, "HideButton");
    EXPECT_EQ(c[4].text, "hello there");
    EXPECT_EQ(c[5].kind, BotScript::Kind::Look);
    EXPECT_FLOAT_EQ(c[5].x, 300);
    EXPECT_FLOAT_EQ(c[5].z, -20);
    EXPECT_FLOAT_EQ(c[5].seconds, 1.5f);
    EXPECT_EQ(c[6].kind, BotScript::Kind::Pose);
    EXPECT_EQ(c[7].kind, BotScript::Kind::Key);
    EXPECT_EQ(c[7].text, "Escape");
    EXPECT_EQ(c[8].kind, BotScript::Kind::React);
    EXPECT_EQ(c[8].text, "PickGiftBox");
}

TEST(BotScript, BadLinesNameTheLine) {
    // The literal starting with \x7f is split because a hex escape takes in every hex digit after
    // it, and E is one.
    const std::pair<std::string, std::string> cases[] = {
        {"jump 1 2", "line 1: unknown command 'jump'"},
        {"wait\n", "line 1: wait takes a number of seconds"},
        {"wait 1\nwalk 3", "line 2: walk takes the x and z of a point"},
        {"walk 1 2 3", "line 1: unexpected '3'"},
        {"wait -2", "line 1: wait takes a number of seconds"},
        {"tap", "line 1: tap takes the name of a button"},
        {"look 10 0", "line 1: look takes the drag in pixels across and up, and seconds"},
        {"pose now", "line 1: unexpected 'now'"},
        {"key", "line 1: key takes the name of a key"},
        {"key Esc", "line 1: no key named 'Esc'"},
        {"key None", "line 1: no key named 'None'"},
        {"key Escape now", "line 1: unexpected 'now'"},
        {"react Dance", "line 1: react takes the name of one of the neighbour's animation states"},
        {"react", "line 1: react takes the name of one of the neighbour's animation states"},
        // Bytes of a binary file are quoted escaped, and cut short.
        {"\x7f"
         "ELF\x02\x01\x01",
         "line 1: unknown command '\\x7fELF\\x02\\x01\\x01'"},
        {"wait 1 \x1b[2J", "line 1: unexpected '\\x1b[2J'"},
        {std::string(200, 'z'), "line 1: unknown command '" + std::string(80, 'z') + "…'"},
    };
    for (auto [text, message] : cases) {
        // Fresh for each case, so a message left by the one before cannot match.
        std::string error;
        EXPECT_FALSE(BotScript::parse(text, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}
