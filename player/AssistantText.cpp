/*
 * Holds the level and survival texts and hands them out by number through two range-checked
 * lookups. The limits come from the table sizes, so a text added at the end is reachable without
 * touching the lookups. Adjacent literals join when no comma stands between them, so a dropped
 * comma merges two entries and shifts the ones after it.
 */
#include "player/AssistantText.h"

// Entry i is the description of level i + 1; the texts are shown as written, spelling included.
const std::vector<std::string> AssistantText::Instruction = {
    "Your neighbor is new in Town. He hates kids. Lets teach him a lesson. Give him a present "
    "which will blow his mind.",
    "Your neighbor is sleeping but the main door is open. Lets have some fun by giving your "
    "neighbor company of rats.",
    "Neighbor is sleeping in other bed room. Lets scare him with some Skeleton.",
    "Your neighbor is going to take bath. Let's give him a shock by putting the battery near the "
    "tub to produce the current flow!",
    "Your neighbor is going to take bath again. Let's add some hair remover in his shampoo!",
    "Your neighbor is good in skating. Lets tune his skate board and test his skating skills.",
    "What is this smell. May be neighbor is cooking something special. Lets give him some flame of "
    "fire.",
    "Your neighbor has baked a pie and ready to eat. Lets give his pie a flavour of chilli sauce. ",
    "Your neighbor is planting cactus to keep kids away. put a crab in the plant hole.",
    "Your neighbor is getting ready after taking a bath. Let's add some itch powder in his talcum "
    "powder!",
    "Your neighbor is afraid of ghosts. Let's make a fake ghost and prank your neighbor to teach "
    "him a lesson.",
    "Your neighbor is getting his guns ready for fake ghost. Lets add some bullets in his guns, So "
    "he will shoot himself while checking it. But before that distract him from there to perform "
    "your task..!!!",
};

// Indexed by SurvivalSteps.
const std::vector<std::string> AssistantText::InstructionHard = {
    "Find the Spade.",          "Use spade to dig grave and find Key to secret chamber.",
    "Find key To the basement", "Find The Spell Book",
    "Relife The puppet",
};

// Levels count from 1 and the table from 0: level 1 reads entry 0, level 12 reads entry 11, and
// levels 0 and 13 give null. The pointer refers into the static table, so the caller must not
// delete it.
const std::string* AssistantText::levelDescription(int level) {
    if (level < 1 || level > static_cast<int>(Instruction.size())) return nullptr;
    return &Instruction[static_cast<size_t>(level - 1)];
}

// Steps count from 0, unlike levels, so nothing is subtracted: step 4 gives the last instruction,
// while -1 and 5 give null.
const std::string* AssistantText::stepInstruction(int step) {
    if (step < 0 || step >= static_cast<int>(InstructionHard.size())) return nullptr;
    return &InstructionHard[static_cast<size_t>(step)];
}
