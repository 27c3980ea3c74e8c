/*
 * Pins down the transform conventions: Euler angles in degrees, axis directions, and how local and
 * world poses convert through a parent. Comparisons use a tolerance, because the values pass
 * through quaternions and float arithmetic.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerAnglesRoundTripInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{0, 90, 0}, {0, 90, 0}},
        {{-30, 0, 0}, {330, 0, 0}},       {{40, -45, 10}, {40, 315, 10}},
        {{10, 200, 350}, {10, 200, 350}},
    };
    // Angles come back in the range from 0 to 360, so negative input returns with 360 added: -30
    // becomes 330 and -45 becomes 315.
    for (const Case& c : cases)
        expectNear(eulerFromQuat(quatFromEuler(c.in)), c.out, 1e-3f);
}

TEST(Transform, AxesFollowYawAndPitch) {
    World world;
    Transform& t = world.createObject("o").transform();
    t.setEulerAngles({0, 90, 0});
    expectNear(t.forward(), {1, 0, 0});
    expectNear(t.right(), {0, 0, -1});
    t.setEulerAngles({30, 0, 0});
    EXPECT_LT(t.forward().y, 0) << "positive pitch looks down";
    t.setPosition({0, 0, 0});
    t.lookAt({0, 0, -5});
    expectNear(t.forward(), {0, 0, -1});
}

TEST(Transform, ChildFollowsParentAndWorldSettersInvert) {
    World world;
    SceneObject& parent = world.createObject("p");
    SceneObject& child = parent.createChild("c");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({0, 0, 1});
    // The local offset is scaled, rotated, then moved: (0, 0, 1) doubles to (0, 0, 2), the 90
    // degree yaw turns it to (2, 0, 0), and adding the parent's x of 10 gives 12.
    expectNear(child.transform().position(), {12, 0, 0});
    child.transform().setPosition({10, 4, 0});
    // The setter runs the same steps backwards: (10, 4, 0) less the parent's position is (0, 4,
    // 0), and halving it for the scale gives a local y of 2.
    expectNear(child.transform().localPosition(), {0, 2, 0});
    expectNear(child.transform().position(), {10, 4, 0});
    child.transform().setRotation(Quat(1, 0, 0, 0));
    // To have no rotation in the world, the child must cancel the parent's yaw of 90, which is -90
    // and reads back as 270.
    EXPECT_NEAR(child.transform().localEulerAngles().y, 270, 1e-3);
    parent.transform().setPosition({0, 0, 0});
    expectNear(child.transform().position(),
               {0, 4, 0});  // cached pose refreshed after the parent moved
}

}  // namespace
