/*
 * Turns relative motion into a simulated finger that drags the game's look area, frame by frame:
 * feed updates the touch, then a world step lets the area read it. The finger must stay inside the
 * area during long motions and lift once motion stops.
 */
#include "engine/runtime/FrameSystems.h"
#include "frontend/platform/VirtualLookFinger.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/RectTransform.h"

using engine::Vec2;

TEST(VirtualLookFinger, DragsTheGamesLookAreaAndLiftsAfterARest) {
    engine::World world{engine::frameSystems()};
    engine::SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::SceneObject& o = world.createObject("LookArea", &canvas);
    auto& rt = o.addComponent<engine::RectTransform>();
    // Anchors from the middle to the right edge with no extra size make the area the right half of
    // the canvas.
    rt.anchorMin = Vec2(0.5f, 0);
    rt.anchorMax = Vec2(1, 1);
    rt.sizeDelta = Vec2(0);
    auto& area = o.addComponent<engine::LookArea>();
    VirtualLookFinger finger(engine::Input::of(world));
    const float dt = 1.0f / 60;

    finger.feed({4, 0}, rt.screenRect(), dt);  // comes down at the centre
    world.step();
    EXPECT_TRUE(area.fingerDown());
    finger.feed({30, -10}, rt.screenRect(), dt);
    world.step();
    EXPECT_GT(area.horizontal(), 0) << "motion to the right turns right";
    EXPECT_LT(area.vertical(), 0);

    // A long motion re-grips at the centre instead of sliding off the area.
    for (int i = 0; i < 40; ++i) {
        finger.feed({40, 0}, rt.screenRect(), dt);
        world.step();
        const engine::Touch* t = engine::Input::of(world).touch(VirtualLookFinger::kFinger);
        // There may be no touch in a frame where the finger is lifted to grip again.
        if (t) {
            ASSERT_TRUE(rt.screenRect().contains(t->position)) << "frame " << i;
        }
    }
    // Twelve frames at 1/60 s make 0.2 s without motion, which has to be enough for the finger to
    // lift.
    for (int i = 0; i < 12; ++i) {
        finger.feed({0, 0}, rt.screenRect(), dt);
        world.step();
    }
    EXPECT_FALSE(finger.down());
    EXPECT_FALSE(area.fingerDown()) << "the finger lifts after a rest";
}
