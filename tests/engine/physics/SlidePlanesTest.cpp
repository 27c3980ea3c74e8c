/*
 * Feeds a fixed series of surface contacts to SlidePlanes and checks the displacement that remains
 * after the last one. One SlidePlanes object is kept through a case, because what it leaves at a
 * second surface depends on the first; the next case starts with a new one.
 */
#include "engine/physics/SlidePlanes.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using namespace engine;

namespace {

// dir is a unit vector and length the distance still to go along it. advance is the part covered
// before the contact, so length - advance is what gets redirected.
struct Hit {
    Vec3 dir;
    float length;
    float advance;
    Vec3 normal;
    bool walkable;
};

struct Case {
    const char* name;
    Vec3 displacement;
    std::vector<Hit> hits;  // met in this order within one move
    Vec3 left;              // what is left after the last one
};

const float kSin30 = 0.5f;
const float kCos30 = std::sqrt(3.0f) / 2;

TEST(SlidePlanes, WhatIsLeftOfAMoveAfterEachSurface) {
    const Vec3 angled(kCos30, 0, kSin30);
    // On the walkable slope x stays 1 and y becomes tan 30°, where a plain projection would
    // shorten x to 0.75. In the last case the second hit has 0.5 - 0.1 = 0.4 left, or (0.24, 0,
    // 0.32); the line along both surfaces is (0.6, 0.8, 0), their dot product is 0.144, and 0.144
    // times that line is (0.0864, 0.1152, 0).
    const Case cases[] = {
        {"a wall met at an angle keeps the motion along it",
         angled,
         {{angled, 1, 0.4f, Vec3(0, 0, -1), false}},
         Vec3(kCos30 * 0.6f, 0, 0)},
        {"a wall met head on stops the move",
         Vec3(1, 0, 0),
         {{Vec3(1, 0, 0), 1, 0.5f, Vec3(-1, 0, 0), false}},
         Vec3(0)},
        {"walkable ground: the sideways motion follows the slope up",
         Vec3(1, 0, 0),
         {{Vec3(1, 0, 0), 1, 0, Vec3(-kSin30, kCos30, 0), true}},
         Vec3(1, kSin30 / kCos30, 0)},
        {"walkable ground: what pushed down into it is spent",
         Vec3(0.6f, -0.8f, 0),
         {{Vec3(0.6f, -0.8f, 0), 1, 0, Vec3(0, 1, 0), true}},
         Vec3(0.6f, 0, 0)},
        {"a corner of two walls stops the move",
         angled,
         {{angled, 1, 0.2f, Vec3(0, 0, -1), false},
          {Vec3(1, 0, 0), 0.8f * kCos30, 0.1f, Vec3(-1, 0, 0), false}},
         Vec3(0)},
        {"a steep slope and then a wall leave the line along both",
         Vec3(0.6f, 0, 0.8f),
         {{Vec3(0.6f, 0, 0.8f), 1, 0.2f, Vec3(-0.8f, 0.6f, 0), false},
          {Vec3(0.6f, 0, 0.8f), 0.5f, 0.1f, Vec3(0, 0, -1), false}},
         Vec3(0.0864f, 0.1152f, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlidePlanes planes;
        Vec3 left(0);
        for (const Hit& h : c.hits)
            left = planes.slide(h.dir, h.length, h.advance, h.normal, h.walkable, c.displacement);
        EXPECT_NEAR(left.x, c.left.x, 1e-5f);
        EXPECT_NEAR(left.y, c.left.y, 1e-5f);
        EXPECT_NEAR(left.z, c.left.z, 1e-5f);
    }
}

}  // namespace
