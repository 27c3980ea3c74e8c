/*
 * Pins down the fixed instruction tables that the panel and the menu read: their sizes, some of
 * their wording and the lengths that affect text sizing. It also checks the lookups, which take
 * levels counted from 1 and survival steps counted from 0 and return null outside the tables.
 */
#include "player/AssistantText.h"

#include <gtest/gtest.h>

#include "core/SurvivalSteps.h"

namespace {

TEST(AssistantText, TablesCoverTwelveLevelsAndFiveSurvivalSteps) {
    EXPECT_EQ(AssistantText::Instruction.size(), 12u);
    EXPECT_EQ(AssistantText::InstructionHard.size(), 5u);
    // The enum value is used directly as the index, so the order of the steps and of the table
    // must stay in line.
    EXPECT_EQ(AssistantText::InstructionHard[static_cast<int>(SurvivalSteps::RELIFE)],
              "Relife The puppet");
    EXPECT_EQ(AssistantText::InstructionHard[static_cast<int>(SurvivalSteps::Find_KEY)],
              "Find key To the basement");
}

// The HUD switches to best fit above 100 characters, so the lengths around that line matter.
TEST(AssistantText, DescriptionLengthsAroundTheBestFitLine) {
    struct Case {
        int level;
        size_t length;
    };
    // Level 10 with exactly 100 characters still keeps the normal size, while level 11 with 105
    // goes over.
    for (const Case& c : {Case{1, 114}, Case{2, 112}, Case{4, 124}, Case{7, 99}, Case{10, 100},
                          Case{11, 105}, Case{12, 200}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        ASSERT_NE(AssistantText::levelDescription(c.level), nullptr);
        EXPECT_EQ(AssistantText::levelDescription(c.level)->size(), c.length);
    }
    EXPECT_EQ(AssistantText::Instruction[7].back(), ' ') << "level 8 ends with a space";
    EXPECT_EQ(AssistantText::Instruction[0].substr(0, 30), "Your neighbor is new in Town. ");
}

TEST(AssistantText, LookupsOutsideTheTablesFindNothing) {
    for (int level : {0, -1, 13, 14})
        EXPECT_EQ(AssistantText::levelDescription(level), nullptr) << level;
    for (int step : {-1, 5})
        EXPECT_EQ(AssistantText::stepInstruction(step), nullptr) << step;
    // Addresses are compared, so the lookup must return the table entry itself and not a copy.
    EXPECT_EQ(AssistantText::levelDescription(12), &AssistantText::Instruction[11]);
    EXPECT_EQ(AssistantText::stepInstruction(0), &AssistantText::InstructionHard[0]);
}

}  // namespace
