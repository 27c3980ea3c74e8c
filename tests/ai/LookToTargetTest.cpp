/*
 * Checks that a camera at the origin keeps its rotation without a target and faces the target
 * after one step with it.
 */
#include "ai/LookToTarget.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

TEST(LookToTarget, TurnsToItsTargetEveryFrameAndStaysWithoutOne) {
    GameWorld world;
    SceneObject& target = world.createObject("Target");
    target.transform().setPosition({3, 2, 5});
    SceneObject& camera = world.createObject("Camera");
    LookToTarget& look = camera.addComponent<LookToTarget>();
    world.step();
    EXPECT_NEAR(std::abs(camera.transform().rotation().w), 1, 1e-6) << "no target: no turn";

    look.target = &target.transform();
    // The last point lies straight behind the starting view, a half turn. The limit 0.9999 allows
    // an error of about 0.8 degrees.
    for (const Vec3 p : {Vec3(3, 2, 5), Vec3(-4, 0, 1), Vec3(0, 0, -6)}) {
        target.transform().setPosition(p);
        world.step();
        EXPECT_GT(glm::dot(camera.transform().forward(), glm::normalize(p)), 0.9999f);
    }
}

}  // namespace
