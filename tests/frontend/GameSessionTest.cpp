/*
 * Checks that GameSession::resetStatics sets the static run state from the parsed options,
 * whatever was there before.
 */
#include "frontend/GameSession.h"

#include <gtest/gtest.h>

#include "core/Constant.h"

TEST(GameSession, ARunPlaysTheNormalEpisodeUnlessSurvivalIsAsked) {
    struct Case {
        std::vector<std::string> args;
        bool survival;
        int replayLevel;
    };
    const Case cases[] = {{{}, false, 0}, {{"--survival"}, true, 0}, {{"--level", "3"}, false, 3}};
    for (const auto& c : cases) {
        std::string error;
        const auto options = Options::parse(c.args, error);
        ASSERT_TRUE(options) << error;
        // Both statics start at values the case does not expect, the opposite mode and level 7, so
        // one left untouched fails.
        Constant::survivalMode = !c.survival;
        Constant::ReplayLevel = 7;
        GameSession::resetStatics(*options);
        EXPECT_EQ(Constant::survivalMode, c.survival) << c.args.size();
        EXPECT_EQ(Constant::ReplayLevel, c.replayLevel) << c.args.size();
    }
}
