/*
 * Checks a log of fixed capacity through its public reads: past that capacity it must hold just
 * the newest lines, oldest first, and warnings and errors must also go to a stream while one is
 * set. A helper reduces the stored lines to their texts, so whole contents compare in one
 * assertion.
 */
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> texts(const Log& log) {
    std::vector<std::string> out;
    for (const Log::Line& l : log.lines())
        out.push_back(l.text);
    return out;
}

TEST(Log, KeepsTheNewestLinesInOrderAcrossWrapAround) {
    constexpr size_t kCapacity = 4;
    // Short of full, exactly full, one past, and several times round the ring.
    for (int added : {0, 3, 4, 5, 9, 13}) {
        Log log(kCapacity);
        std::vector<std::string> expected;
        for (int i = 0; i < added; ++i) {
            log.info(std::to_string(i));
            // With 9 added the bound is 9 - 4 = 5, so 5 to 8 are expected; with 3 it is -1 and all
            // three stay. The cast keeps the subtraction signed.
            if (i >= added - static_cast<int>(kCapacity)) expected.push_back(std::to_string(i));
        }
        EXPECT_EQ(texts(log), expected) << added << " lines";
        ASSERT_EQ(log.size(), expected.size()) << added << " lines";
        if (!expected.empty()) {
            EXPECT_EQ(log.line(0).text, expected.front()) << added;
        }
    }
    Log log(kCapacity);
    for (int i = 0; i < 6; ++i)
        log.info(std::to_string(i));
    // Six lines in four slots have wrapped the ring, so clearing has to work from a start that is
    // no longer the first slot.
    log.clear();
    log.warning("after");
    log.error("clear");
    EXPECT_EQ(texts(log), (std::vector<std::string>{"after", "clear"}));
    EXPECT_EQ(log.lines()[1].level, Log::Level::Error);
}

TEST(Log, EchoesWarningsAndErrorsOnlyWhileAStreamIsSet) {
    Log log;
    log.warning("before any stream");
    std::ostringstream err;
    log.echoTo(&err);
    log.info("chatter");
    log.warning("door stuck");
    log.error("no level 4");
    log.echoTo(nullptr);
    log.error("after the echo stopped");
    EXPECT_EQ(err.str(), "warning: door stuck\nerror: no level 4\n");
    EXPECT_EQ(log.size(), 5u) << "every line is kept, echoed or not";
}

}  // namespace
