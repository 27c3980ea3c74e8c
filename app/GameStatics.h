#pragma once

/// Puts every static of the game back to its value at application start: the run's Constant
/// values, the neighbour's shared flags and events, the level number and the movement counter.
/// The program calls it at start and before each session's scene load; a test that builds a game
/// world calls it first, so no test depends on what an earlier one left behind.
void resetGameStatics();
