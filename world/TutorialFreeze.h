#pragma once
namespace engine {
class SceneObject;
class World;
}  // namespace engine

/// The first level's tutorials hold the player still and turn his view to what he is to use,
/// until he taps; these are the two halves.
namespace tutorial_freeze {
/// Stops walking and looking, and turns the "PlayerCam" object over 1 s to look at `target`.
void freezeFacing(engine::World& world, const engine::SceneObject* target);
/// Walking at 3 and looking at 500 and 1 again.
void release(engine::World& world);
}  // namespace tutorial_freeze
