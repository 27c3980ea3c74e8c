/*
 * Defines the numbers that select the neighbour's animations and the table that translates them to
 * and from text. EnemyAnimationController casts a state to int and writes it to the animator, so
 * the number matters there, while data that refers to a state by name depends on the table. A new
 * state therefore needs an enumerator with an explicit value and a matching table entry.
 */
#pragma once
#include "engine/data/EnumNames.h"

/// The neighbour's animation states, as the values of the animator's integer parameter "Anim".
/// The numbers are what the neighbour's animation data selects its states by, gaps included
/// (27 to 30 name nothing). Attack is never written to "Anim": it fires the "Attack" trigger.
enum class Enemy_States : int {
    // Zero is also the starting value of Curr_State in EnemyAnimationController.
    IDLE = 0,
    Walk = 1,
    // Keeps its place in the numbering although ChangeAnimationState handles it before the write
    // to "Anim".
    Attack = 2,
    Work = 3,
    Run = 4,
    Sit = 5,
    Cleaning = 6,
    Searching = 7,
    Clapping = 8,
    Eating = 9,
    PrepareClothes = 10,
    SleepOnChair = 11,
    LookYourSelf = 12,
    Yelling = 13,
    Sleeping = 14,
    RatReaction = 15,
    PickGiftBox = 16,
    ScareFromFire = 17,
    PickObject = 18,
    SkateBoardFall = 19,
    ScareFromSkeleton = 20,
    ScareRun = 21,
    FellIntoWell = 22,
    SprinklePowder = 23,
    pickPlant = 24,
    DigHoleAndCrabBite = 25,
    WalkingWithPlant = 26,
    // The explicit value carries the gap: without it, Shock would follow WalkingWithPlant (26) as
    // 27, and the states after it would shift as well if they were implicit.
    Shock = 31,
    TakeBath = 32,
    LookInMirror = 33,
    GunReaction = 34,
    PieReaction = 35,
    SingingWalk = 36,
    LookBehind = 37,
};

namespace engine {
// The specialization has to sit in the namespace of the primary template, hence the reopened
// engine namespace.
template <>
struct EnumNames<Enemy_States> {
    static constexpr const char* typeName = "Enemy_States";
    // Each enumerator above has one entry here, spelled exactly alike, including the lower-case
    // start of pickPlant. The compiler does not check that the table is complete, so a forgotten
    // entry leaves a state without a name.
    static constexpr EnumEntry<Enemy_States> entries[] = {
        {Enemy_States::IDLE, "IDLE"},
        {Enemy_States::Walk, "Walk"},
        {Enemy_States::Attack, "Attack"},
        {Enemy_States::Work, "Work"},
        {Enemy_States::Run, "Run"},
        {Enemy_States::Sit, "Sit"},
        {Enemy_States::Cleaning, "Cleaning"},
        {Enemy_States::Searching, "Searching"},
        {Enemy_States::Clapping, "Clapping"},
        {Enemy_States::Eating, "Eating"},
        {Enemy_States::PrepareClothes, "PrepareClothes"},
        {Enemy_States::SleepOnChair, "SleepOnChair"},
        {Enemy_States::LookYourSelf, "LookYourSelf"},
        {Enemy_States::Yelling, "Yelling"},
        {Enemy_States::Sleeping, "Sleeping"},
        {Enemy_States::RatReaction, "RatReaction"},
        {Enemy_States::PickGiftBox, "PickGiftBox"},
        {Enemy_States::ScareFromFire, "ScareFromFire"},
        {Enemy_States::PickObject, "PickObject"},
        {Enemy_States::SkateBoardFall, "SkateBoardFall"},
        {Enemy_States::ScareFromSkeleton, "ScareFromSkeleton"},
        {Enemy_States::ScareRun, "ScareRun"},
        {Enemy_States::FellIntoWell, "FellIntoWell"},
        {Enemy_States::SprinklePowder, "SprinklePowder"},
        {Enemy_States::pickPlant, "pickPlant"},
        {Enemy_States::DigHoleAndCrabBite, "DigHoleAndCrabBite"},
        {Enemy_States::WalkingWithPlant, "WalkingWithPlant"},
        {Enemy_States::Shock, "Shock"},
        {Enemy_States::TakeBath, "TakeBath"},
        {Enemy_States::LookInMirror, "LookInMirror"},
        {Enemy_States::GunReaction, "GunReaction"},
        {Enemy_States::PieReaction, "PieReaction"},
        {Enemy_States::SingingWalk, "SingingWalk"},
        {Enemy_States::LookBehind, "LookBehind"},
    };
};
}  // namespace engine
