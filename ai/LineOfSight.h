#pragma once
#include "engine/core/Math.h"

namespace engine {
class World;
}

/// True when `from` and `to` are closer than `range` and the ray from `from` through `to` meets
/// the player (an object tagged as the player) before any other solid. The ray is not cut off at
/// `to`, so a target point just short of the player still sees them.
bool playerInClearLine(engine::World& world, const engine::Vec3& from, const engine::Vec3& to,
                       float range);
