/*
 * Tests the shapes handed to the navigation bake on their own, without baking anything. Tables of
 * boxes, spheres and capsules are run through the bounds calculation and the validity check and
 * compared with values worked out by hand.
 */
#include "engine/nav/NavShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

using namespace engine;

namespace {

TEST(NavShape, BoundsEncloseTheTurnedShape) {
    struct Case {
        NavShape shape;
        glm::vec3 lo, hi;
    };
    const float d = std::sqrt(0.5f);
    // Boxes take half extents, so centre 3 with 2 gives z from 1 to 5. A capsule takes its radius
    // and then half its straight part: 1 plus or minus (0.3 + 0.6) gives y from 0.1 to 1.9.
    const Case cases[] = {
        {NavShape::box({1, 2, 3}, {1, 0.5f, 2}), {0, 1.5f, 1}, {2, 2.5f, 5}},
        // A 2 x 2 square turned 45 degrees about y reaches out to the half diagonal.
        {NavShape::box({0, 0, 0}, {1, 1, 1},
                       glm::angleAxis(std::numbers::pi_v<float> / 4, glm::vec3(0, 1, 0))),
         {-2 * d, -1, -2 * d},
         {2 * d, 1, 2 * d}},
        {NavShape::sphere({1, 1, 1}, 0.5f), {0.5f, 0.5f, 0.5f}, {1.5f, 1.5f, 1.5f}},
        {NavShape::capsule({0, 1, 0}, 0.3f, 0.6f), {-0.3f, 0.1f, -0.3f}, {0.3f, 1.9f, 0.3f}},
    };
    for (const Case& c : cases) {
        glm::vec3 lo, hi;
        c.shape.bounds(lo, hi);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], c.lo[i], 1e-5f) << i;
            EXPECT_NEAR(hi[i], c.hi[i], 1e-5f) << i;
        }
    }
}

TEST(NavShape, ValidRejectsDegenerateShapes) {
    struct Case {
        NavShape shape;
        bool valid;
    };
    // A capsule with no straight part is accepted, but a flat box is not. An all-zero rotation has
    // no length and cannot be normalised. Rows have no names and failures print the index.
    const Case cases[] = {
        {NavShape::box({0, 0, 0}, {1, 1, 1}), true},
        {NavShape::box({0, 0, 0}, {1, 0, 1}), false},
        {NavShape::box({0, 0, 0}, {1, 1, 1}, glm::quat(0, 0, 0, 0)), false},
        {NavShape::box({0, std::nanf(""), 0}, {1, 1, 1}), false},
        {NavShape::sphere({0, 0, 0}, 0.5f), true},
        {NavShape::sphere({0, 0, 0}, -0.5f), false},
        {NavShape::capsule({0, 0, 0}, 0.5f, 0.0f), true},
        {NavShape::capsule({0, 0, 0}, 0.5f, -1.0f), false},
        {NavShape::capsule({0, 0, 0}, INFINITY, 1.0f), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].shape.valid(), cases[i].valid) << "case " << i;
}

}  // namespace
