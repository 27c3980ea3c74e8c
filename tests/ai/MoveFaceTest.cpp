/*
 * Tests how MoveFace turns the neighbour's head to the player's camera, using the full
 * NeighbourLevel. The static events are raised directly, which sets or clears RotateFace at once;
 * the head itself turns only when the world is stepped, so each rotation check follows a step.
 */
#include "ai/MoveFace.h"

#include <gtest/gtest.h>

#include "NeighbourLevel.h"

using namespace engine;

namespace {

// Built from the head's current position, so it has to be computed after the step it is compared
// with.
Quat lookingAt(const Transform& from, const Vec3& point) {
    return lookRotation(point - from.position());
}

bool near(const Quat& a, const Quat& b) {
    // A quaternion and its negative are the same rotation, hence the abs. The dot is the cosine of
    // half the angle, so 0.9999 lets through about 1.6 degrees.
    return std::abs(glm::dot(a, b)) > 0.9999f;
}

TEST(MoveFace, FollowsThePlayerCameraFromDetectionToEscape) {
    NeighbourLevel level;
    level.placePlayer({-5, 0, -3});
    MoveFace& face = level.neighbour->addComponent<MoveFace>();
    face.offset = {0, 20, 0};
    level.world.step();
    Transform& head = level.head->transform();
    const Quat before = head.rotation();

    AlertComponent::OnDetection();
    EXPECT_TRUE(face.RotateFace);
    level.world.step();
    const Vec3 cam = level.playerCam->transform().position();
    // The offset is multiplied on the right, so it turns the head about its own axes after the
    // look rotation.
    EXPECT_TRUE(near(head.rotation(), lookingAt(head, cam) * quatFromEuler(face.offset)));

    NeighbourController::OnEscape();
    EXPECT_FALSE(face.RotateFace);
    const Quat held = head.rotation();
    // Moves the camera as well, since it is the player's child; a head that still followed would
    // turn away from the held rotation.
    level.placePlayer({-2, 0, -9});
    level.world.step();
    EXPECT_TRUE(near(head.rotation(), held));
    EXPECT_FALSE(near(held, before));
}

TEST(MoveFace, HeadBentTooFarIsLeftAlone) {
    struct Case {
        float pitch;
        bool follows;
    };
    // The limit lies somewhere between 60 and 80 degrees of pitch, and it holds in both
    // directions.
    const Case cases[] = {{0, true}, {60, true}, {80, false}, {-80, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        NeighbourLevel level;
        level.placePlayer({-5, 0, -3});
        MoveFace& face = level.neighbour->addComponent<MoveFace>();
        level.world.step();
        face.StartLookAt();
        Transform& head = level.head->transform();
        head.setLocalEulerAngles({c.pitch, 0, 0});
        const Quat bent = head.rotation();
        level.world.step();
        const Quat look = lookingAt(head, level.playerCam->transform().position());
        EXPECT_EQ(near(head.rotation(), look), c.follows);
        EXPECT_EQ(near(head.rotation(), bent), !c.follows);
    }
}

TEST(MoveFace, DisabledFaceIgnoresTheEvents) {
    NeighbourLevel level;
    MoveFace& face = level.neighbour->addComponent<MoveFace>();
    face.setEnabled(false);
    AlertComponent::OnDetection();
    EXPECT_FALSE(face.RotateFace);
    face.setEnabled(true);
    // No step is run after enabling, so the subscription must be back as soon as setEnabled
    // returns.
    AlertComponent::OnDetection();
    EXPECT_TRUE(face.RotateFace);
}

}  // namespace
