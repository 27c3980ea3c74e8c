#pragma once
#include <string_view>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

/// Stages a reaction of the neighbour for a capture, not through input: he stops where he is,
/// stops looking out for the player, turns to face `player` (when given) and plays an animation
/// state. A bot script's `react` does it, and a replay does it again at the frame it was done.
class NeighbourReaction {
public:
    /// Whether `state` names one of the neighbour's animation states (an Enemy_States name).
    static bool knows(std::string_view state);
    /// False, changing nothing, when there is no neighbour or no such state.
    static bool stage(engine::World& world, engine::SceneObject* player, std::string_view state);
};
