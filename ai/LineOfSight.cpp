/*
 * Answers whether the player is the first thing a ray meets, with the range test made before the
 * ray is cast.
 */
#include "ai/LineOfSight.h"

#include <limits>

#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

bool playerInClearLine(engine::World& world, const engine::Vec3& from, const engine::Vec3& to,
                       float range) {
    // The limit itself is out of range: points exactly 7 apart fail a range of 7. Written as a
    // negated comparison, it also rejects a NaN distance.
    if (!(glm::distance(from, to) < range)) return false;
    engine::RaycastHit hit;
    if (!world.system<engine::PhysicsSystem>().raycast(from, to - from,
                                                       std::numeric_limits<float>::infinity(), hit))
        return false;
    return hit.collider && hit.collider->object().compareTag(Constant::TAG::PLAYER);
}
