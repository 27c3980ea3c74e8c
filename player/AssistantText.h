#pragma once
#include <string>
#include <vector>

/// The level texts: one description per level and one instruction per survival step. Both
/// tables are read-only and shared by the HUD, the assistant and the level-complete panel.
class AssistantText {
public:
    /// Entry i describes level i + 1 (12 levels).
    static const std::vector<std::string> Instruction;
    /// Entry i is the instruction of survival step i (SurvivalSteps, 5 steps).
    static const std::vector<std::string> InstructionHard;

    /// The description of `level`, or null when the table has none.
    static const std::string* levelDescription(int level);
    /// The instruction of survival step `step`, or null when the table has none.
    static const std::string* stepInstruction(int step);
};
