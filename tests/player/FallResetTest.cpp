/*
 * Puts a player at heights on either side of a limit of -10 and checks that he returns to his
 * first place only from below it.
 */
#include "player/FallReset.h"

#include <gtest/gtest.h>

#include "support/GameWorld.h"

using namespace engine;

namespace {

TEST(FallReset, PutsThePlayerBackOnTheMarkHeStartedOn) {
    GameWorld world;
    SceneObject& player = world.createObject("Player");
    player.addComponent<FallReset>().lowestY = -10;
    // Set after the component is added but before the first step, when the mark is taken.
    player.transform().setPosition({3, 0, -8});  // where the spawner put him
    world.step();

    struct Case {
        float y;
        bool putBack;
    };
    for (const Case c : {Case{-9.5f, false}, Case{-10.5f, true}, Case{-400, true}}) {
        player.transform().setPosition({20, c.y, 30});
        world.step();
        const Vec3 expected = c.putBack ? Vec3(3, 0, -8) : Vec3(20, c.y, 30);
        EXPECT_EQ(player.transform().position(), expected) << "at height " << c.y;
    }
}

}  // namespace
