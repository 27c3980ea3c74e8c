/*
 * Checks the geometry of box, sphere and capsule shapes in their own space, centred on the origin:
 * extents, signed distance, surface normal and validity.
 */
#include "engine/physics/ColliderShape.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace engine {
namespace {

TEST(ColliderShape, CapsuleHeightIsTipToTip) {
    // The caps take a radius at either end: 1.6 - 2 * 0.3 leaves a straight part of 1.0.
    const ColliderShape tall = ColliderShape::capsule(0.3f, 1.6f);
    EXPECT_FLOAT_EQ(tall.cylinderHeight(), 1.f);
    EXPECT_FLOAT_EQ(tall.height(), 1.6f);
    EXPECT_FLOAT_EQ(tall.halfExtents().y, 0.8f);
    // Shorter than its width: a sphere, never a negative straight part.
    const ColliderShape squat = ColliderShape::capsule(0.5f, 0.6f);
    // 0.6 - 2 * 0.5 would be -0.4; it is held at zero, so the height grows to the diameter, 1.
    EXPECT_FLOAT_EQ(squat.cylinderHeight(), 0.f);
    EXPECT_FLOAT_EQ(squat.height(), 1.f);
    EXPECT_FLOAT_EQ(ColliderShape::box({2.f, 4.f, 6.f}).halfExtents().z, 3.f);
}

TEST(ColliderShape, SignedDistanceAndNormal) {
    struct Case {
        const char* name;
        ColliderShape shape;
        glm::vec3 point;
        float distance;
        glm::vec3 normal;
    };
    // Distances are negative inside. In the box of half height 2, y = -1.5 is 0.5 from the bottom
    // face, nearer than the sides, hence -0.5. The corner point lies 1 beyond two faces, so its
    // distance is the square root of 2, yet the tie gives the x face's normal and not a diagonal.
    const std::vector<Case> cases = {
        {"box face outside", ColliderShape::box({2.f, 2.f, 2.f}), {3.f, 0.f, 0.f}, 2.f, {1, 0, 0}},
        {"box inside, nearest face",
         ColliderShape::box({2.f, 4.f, 2.f}),
         {0.f, -1.5f, 0.2f},
         -0.5f,
         {0, -1, 0}},
        {"box corner outside",
         ColliderShape::box({2.f, 2.f, 2.f}),
         {2.f, 2.f, 1.f},
         std::sqrt(2.f),
         {1, 0, 0}},
        {"sphere", ColliderShape::sphere(2.f), {0.f, 0.f, -3.f}, 1.f, {0, 0, -1}},
        {"capsule side", ColliderShape::capsule(0.5f, 3.f), {0.f, 0.9f, 1.f}, 0.5f, {0, 0, 1}},
        {"capsule cap", ColliderShape::capsule(0.5f, 3.f), {0.f, 3.f, 0.f}, 1.5f, {0, 1, 0}},
        {"capsule axis inside",
         ColliderShape::capsule(0.5f, 3.f),
         {0.1f, 0.f, 0.f},
         -0.4f,
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.shape.signedDistance(c.point), c.distance, 1e-5f);
        const glm::vec3 n = c.shape.surfaceNormal(c.point);
        EXPECT_NEAR(glm::length(n - c.normal), 0.f, 1e-5f);
    }
}

TEST(ColliderShape, RejectsDegenerateSizes) {
    EXPECT_TRUE(ColliderShape::box({1.f, 1.f, 1.f}).isValid());
    EXPECT_FALSE(ColliderShape::box({1.f, 0.f, 1.f}).isValid());
    EXPECT_FALSE(ColliderShape::sphere(-1.f).isValid());
    // Infinity would pass a plain greater-than-zero test and NaN compares false with everything,
    // so both have a case of their own.
    EXPECT_FALSE(ColliderShape::sphere(INFINITY).isValid());
    EXPECT_FALSE(ColliderShape::capsule(0.3f, NAN).isValid());
}

}  // namespace
}  // namespace engine
