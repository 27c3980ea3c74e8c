/*
 * Checks easeAt from three sides: exact sample values, behaviour at and beyond the ends of the 0
 * to 1 range, and the relations between the in, out and in-out forms of a curve. The tests share
 * no mutable state, so they can run in any order.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace {

// Kept by hand: a curve left out of this list skips the end point and clamping checks without any
// failure.
constexpr Ease kAll[] = {Ease::Linear,    Ease::InSine,     Ease::OutSine,   Ease::InOutSine,
                         Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,
                         Ease::OutCubic,  Ease::InOutCubic, Ease::InExpo,    Ease::OutExpo,
                         Ease::InOutExpo, Ease::InBack,     Ease::OutBack,   Ease::InOutBack};

// Yields the enumerator's number, not its name, so a failure message has to be matched against the
// values in Ease.
std::string nameOf(Ease e) {
    return std::to_string(static_cast<int>(e));
}

}  // namespace

TEST(Ease, KnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InSine, 0.5f, 0.292893f},
        {Ease::OutSine, 0.5f, 0.707107f},  {Ease::InOutSine, 0.25f, 0.146447f},
        {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InExpo, 0.5f, 0.03125f},    {Ease::OutExpo, 0.1f, 0.5f},
        {Ease::OutExpo, 0.5f, 0.96875f},   {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(easeAt(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << nameOf(c.ease) << " at " << c.t;
}

// Compares exactly, without a tolerance. An exponential such as 1 - 2^(-10t) reaches only about
// 0.99902 at t = 1, so the ends must be pinned.
TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClamps) {
    for (Ease e : kAll) {
        EXPECT_EQ(easeAt(e, 0), 0.0f) << nameOf(e);
        EXPECT_EQ(easeAt(e, 1), 1.0f) << nameOf(e);
        EXPECT_EQ(easeAt(e, -0.5f), 0.0f) << nameOf(e);
        EXPECT_EQ(easeAt(e, 1.5f), 1.0f) << nameOf(e);
    }
}

TEST(Ease, OutMirrorsInAndInOutIsSymmetric) {
    struct Family {
        Ease in, out, inOut;
        // False for the Back family, which dips below zero: InBack is about -0.0877 at 0.5.
        bool monotonic;
    };
    const Family families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
    };
    for (const Family& f : families) {
        float last = 0;
        // Inside the open interval: the end points are pinned on purpose (OutExpo).
        for (int i = 1; i < 100; ++i) {
            const float t = static_cast<float>(i) / 100;
            EXPECT_NEAR(easeAt(f.out, t), 1 - easeAt(f.in, 1 - t), 1e-5f) << nameOf(f.out) << t;
            // With InOutQuad at t = 0.25, 0.125 + 0.875 gives 1.
            EXPECT_NEAR(easeAt(f.inOut, t) + easeAt(f.inOut, 1 - t), 1, 1e-5f)
                << nameOf(f.inOut) << " at " << t;
            // `last` restarts at 0 for each family, so the first sample must not be negative.
            if (f.monotonic) {
                EXPECT_GE(easeAt(f.in, t), last) << nameOf(f.in) << " at " << t;
                last = easeAt(f.in, t);
            }
        }
    }
}
