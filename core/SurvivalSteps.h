#pragma once

/// The steps of the survival chain, in order.
enum class SurvivalSteps {
    GET_SPADE = 0,
    BURRIED_KEY = 1,
    Find_KEY = 2,
    GET_SPELLBOOK = 3,
    RELIFE = 4
};
