/*
 * Runs playerInClearLine from the origin over a table of aim points, ranges and an optional wall,
 * with a fresh world for each case.
 */
#include "ai/LineOfSight.h"

#include <gtest/gtest.h>

#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

TEST(LineOfSight, SeesThePlayerOnlyInRangeAndFirstOnTheRay) {
    struct Case {
        const char* name;
        Vec3 to;
        // In the third case the aim point and the player's centre are both exactly 5 away, and a
        // range of 5 is not enough, although the box's near face is at 4.5.
        float range;
        bool wall;
        bool sees;
    };
    // The player is a unit box at z = 5 (near face at 4.5); the wall, when there, at z = 2.5.
    const Case cases[] = {
        {"clear and in range", Vec3(0, 0, 5), 6, false, true},
        {"the aim point short of the player: the ray goes on", Vec3(0, 0, 1), 6, false, true},
        {"out of range", Vec3(0, 0, 5), 5, false, false},
        {"a wall in between", Vec3(0, 0, 5), 6, true, false},
        {"aimed past the player", Vec3(3, 0, 5), 6, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld world;
        SceneObject& player = world.createObject("Player");
        player.setTag(Constant::TAG::PLAYER);
        player.transform().setPosition(Vec3(0, 0, 5));
        player.addComponent<BoxCollider>();
        if (c.wall) {
            SceneObject& wall = world.createObject("Wall");
            wall.transform().setPosition(Vec3(0, 0, 2.5f));
            wall.addComponent<BoxCollider>().size = Vec3(4, 4, 0.2f);
        }
        // No frame is run before the query, so it has to find colliders that were only just added.
        // In the last case the ray has reached x = 2.7 at z = 4.5, well outside the box's half
        // width of 0.5.
        EXPECT_EQ(playerInClearLine(world, Vec3(0), c.to, c.range), c.sees);
    }
}

}  // namespace
