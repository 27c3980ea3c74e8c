/*
 * Builds a small level, lets a NavAgent walk it frame by frame and checks where it goes, how fast
 * and when it stops. A Level owns the world with its floor and wall; a test adds one agent, steps
 * the world once, then sets a destination and steps on, reading the agent between steps. Paths and
 * walkable points come from the world's NavigationSystem, which is also asked for the expected
 * nearest points, so those are not worked out by hand.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/FrameSystems.h"

using namespace engine;

namespace {

// A 20 x 20 m floor with its top at y = 0 and a wall across the straight way from
// (-5, 0, 0) to (5, 0, 0): x in [-0.2, 0.2], z in [-3, 3].
struct Level {
    World world{frameSystems()};
    SceneObject* wall = nullptr;

    Level() {
        // Boxes are given by their centre: 0.2 thick at y = -0.1 puts the top at 0.
        box("Floor", Vec3(0, -0.1f, 0), Vec3(20, 0.2f, 20));
        wall = &box("Wall", Vec3(0, 1, 0), Vec3(0.4f, 2, 6));
    }
    SceneObject& box(const char* name, Vec3 centre, Vec3 size) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(centre);
        o.addComponent<BoxCollider>().size = size;
        return o;
    }
    // With acceleration 0 the agent has its full speed from the first moving frame, which the test
    // in scaled time relies on.
    NavAgent& agent(Vec3 position, float acceleration = 0) {
        SceneObject& o = world.createObject("Neighbour");
        o.transform().setPosition(position);
        auto& a = o.addComponent<NavAgent>();
        a.acceleration = acceleration;
        return a;
    }
    NavigationSystem& nav() { return world.system<NavigationSystem>(); }
    // On the walkable area, its boundary included.
    bool onMesh(const Vec3& p) {
        // A point on the area is its own nearest point, up to rounding.
        Vec3 q;
        return nav().nearestPoint(p, q) && glm::distance(p, q) < 1e-4f;
    }
    // Walks until the agent stops; returns the frames it took.
    int walk(NavAgent& a, int maxFrames = 2000) {
        // A result of -1 means the agent had not arrived within maxFrames, so callers require more
        // than 0.
        for (int i = 0; i < maxFrames; ++i) {
            world.step();
            if (a.arrived()) return i + 1;
        }
        return -1;
    }
};

// Distance on the floor from p to the wall's footprint.
float clearance(const Vec3& p) {
    // How far p lies outside the half sizes 0.2 and 3 on each axis, 0 when inside. For x = 0.5, z
    // = 4 that is 0.3 and 1, a distance of about 1.04.
    const float dx = std::max(std::abs(p.x) - 0.2f, 0.0f);
    const float dz = std::max(std::abs(p.z) - 3.0f, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

TEST(NavAgent, WalksAroundAnObstacleWithTheRemainingDistanceShrinking) {
    Level l;
    NavAgent& a = l.agent(Vec3(-5, 0, 0), 8);
    l.world.step();
    ASSERT_TRUE(a.setDestination(Vec3(5, 0, 0)));
    ASSERT_TRUE(a.hasPath());
    EXPECT_GT(a.path().corners.size(), 2u) << "the path bends round the wall";
    // The straight way is 10. Even a path touching the wall's end at z = 3 is 2 x sqrt(25 + 9),
    // about 11.7.
    EXPECT_GT(a.path().length, 11.0f);
    EXPECT_NEAR(a.remainingDistance(), a.path().length, 1e-3f)
        << "known at once: the smoothed path's length";

    float remaining = a.remainingDistance();
    Vec3 last = a.transform().position();
    int frames = 0;
    while (!a.arrived() && frames < 2000) {
        l.world.step();
        ++frames;
        const Vec3 p = a.transform().position();
        // The straight step from last frame's point cuts a corner the path bends round.
        const float walked = glm::distance(p, last);
        // The remaining distance is measured along the path, so in each frame it has to fall by at
        // least the straight step and at most by speed times the frame's time.
        const float shrunk = remaining - a.remainingDistance();
        EXPECT_GE(clearance(p), 0.3f - 0.11f)
            << "kept a radius (give or take a cell) from the wall";
        EXPECT_GT(shrunk, 0) << "frame " << frames;
        EXPECT_GE(shrunk, walked - 1e-3f) << "frame " << frames;
        EXPECT_LE(shrunk, a.speed * l.world.time().deltaTime() + 1e-3f) << "frame " << frames;
        remaining = a.remainingDistance();
        last = p;
    }
    ASSERT_TRUE(a.arrived());
    EXPECT_NEAR(glm::distance(a.transform().position(), Vec3(5, 0, 0)), 0, 1e-3f);
    EXPECT_NEAR(frames / 60.0f, a.path().length / a.speed, 0.35f) << "about length / speed";
    l.world.step();
    EXPECT_EQ(a.velocity(), Vec3(0));
    EXPECT_EQ(a.transform().position(), last) << "stopped";
}

TEST(NavAgent, DestinationOffTheWalkableAreaGoesToTheNearestWalkablePoint) {
    struct Case {
        const char* name;
        Vec3 target;
    };
    const Case cases[] = {
        {"inside the wall", Vec3(0.05f, 0, 1)},
        {"beyond the floor's edge", Vec3(5, 0, 30)},
        {"high above the floor", Vec3(5, 4, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level l;
        NavAgent& a = l.agent(Vec3(-5, 0, 0));
        l.world.step();
        Vec3 nearest;
        ASSERT_TRUE(l.nav().nearestPoint(c.target, nearest));
        ASSERT_TRUE(a.setDestination(c.target));
        // The destination stays as asked; only the path ends at the nearest walkable point.
        EXPECT_EQ(a.destination(), c.target);
        EXPECT_NEAR(glm::distance(a.path().corners.back(), nearest), 0, 1e-4f);
        EXPECT_NEAR(a.remainingDistance(), a.path().length, 1e-3f);
        ASSERT_GT(l.walk(a), 0);
        EXPECT_NEAR(glm::distance(a.transform().position(), nearest), 0, 1e-3f);
        EXPECT_TRUE(l.onMesh(a.transform().position()));
    }
}

TEST(NavAgent, MovingTheObjectTeleportsAndReplans) {
    Level l;
    NavAgent& a = l.agent(Vec3(-5, 0, 0));
    l.world.step();
    a.setDestination(Vec3(5, 0, 0));
    l.world.runFrames(30);
    a.transform().setPosition(Vec3(-5, 0, 6));  // past the wall's end: a straight way now
    l.world.step();
    EXPECT_EQ(a.destination(), Vec3(5, 0, 0)) << "destination kept";
    EXPECT_NEAR(glm::distance(a.path().corners.front(), Vec3(-5, 0, 6)), 0, 1e-4f);
    EXPECT_NEAR(a.path().length, glm::distance(Vec3(-5, 0, 6), Vec3(5, 0, 0)), 0.05f);
    // The step that replans may also move the agent, so the way walked is added back before
    // comparing with the whole path.
    EXPECT_NEAR(a.remainingDistance() + glm::distance(a.transform().position(), Vec3(-5, 0, 6)),
                a.path().length, 2e-3f);

    a.transform().setPosition(Vec3(0, 0, 0));  // inside the wall: put beside it
    l.world.step();
    EXPECT_TRUE(l.onMesh(a.transform().position()));
    EXPECT_GE(clearance(a.transform().position()), 0.15f);
    // Arriving shows that the destination outlasted this second move as well.
    ASSERT_GT(l.walk(a), 0);
    EXPECT_NEAR(glm::distance(a.transform().position(), Vec3(5, 0, 0)), 0, 1e-3f);
}

TEST(NavAgent, EnablingPlacesItOnTheNearestWalkablePointWithNoPath) {
    struct Case {
        const char* name;
        Vec3 from;
    };
    const Case cases[] = {
        {"inside the wall", Vec3(0.1f, 0, 1)},
        {"in the air", Vec3(-5, 2, 0)},
        {"off the floor", Vec3(15, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level l;
        NavAgent& a = l.agent(Vec3(-5, 0, 0));
        l.world.step();
        a.setDestination(Vec3(5, 0, 0));
        l.world.runFrames(5);
        a.setEnabled(false);
        // Moved while disabled, so this isn't the teleport of the test above: enabling places the
        // agent at once, without a step, and the old path is gone.
        a.transform().setPosition(c.from);
        Vec3 nearest;
        ASSERT_TRUE(l.nav().nearestPoint(c.from, nearest));
        a.setEnabled(true);
        EXPECT_NEAR(glm::distance(a.transform().position(), nearest), 0, 1e-4f);
        EXPECT_FALSE(a.hasPath());
        EXPECT_EQ(a.remainingDistance(), 0);
        l.world.runFrames(10);
        EXPECT_NEAR(glm::distance(a.transform().position(), nearest), 0, 1e-4f) << "stays put";
    }
}

TEST(NavAgent, MovesInScaledTimeTurningTowardItsMotion) {
    Level l;
    NavAgent& a = l.agent(Vec3(-5, 0, 5));  // a straight way along +x
    a.speed = 2;
    a.angularSpeed = 90;
    l.world.step();
    a.setDestination(Vec3(5, 0, 5));
    l.world.time().setTimeScale(0);
    l.world.runFrames(10);
    EXPECT_EQ(a.transform().position(), Vec3(-5, 0, 5));
    l.world.time().setTimeScale(1);
    l.world.step();
    const float dt = l.world.time().deltaTime();
    EXPECT_NEAR(a.transform().position().x, -5 + 2 * dt, 1e-4f);
    EXPECT_NEAR(glm::distance(a.velocity(), Vec3(2, 0, 0)), 0, 1e-3f);
    // Facing +z at first, the motion is along +x (yaw 90): one frame turns 90 degrees/s.
    EXPECT_NEAR(a.transform().eulerAngles().y, 90 * dt, 0.01f);
    // At 60 frames a second a frame turns 1.5 degrees; with the one before, 61 frames would give
    // 91.5, so the turn also has to stop at 90.
    l.world.runFrames(60);
    EXPECT_NEAR(a.transform().eulerAngles().y, 90, 0.01f);
}

TEST(NavAgent, StopsAtTheStoppingDistance) {
    Level l;
    NavAgent& a = l.agent(Vec3(-5, 0, 5));
    a.stoppingDistance = 1.5f;
    l.world.step();
    a.setDestination(Vec3(5, 0, 5));
    ASSERT_GT(l.walk(a), 0);
    l.world.runFrames(5);
    // 5 - 1.5 = 3.5. The remaining distance still counts to the destination itself, so it ends at
    // 1.5, not 0.
    EXPECT_NEAR(a.transform().position().x, 3.5f, 1e-3f);
    EXPECT_NEAR(a.remainingDistance(), 1.5f, 1e-3f);
    EXPECT_TRUE(a.arrived());
    a.resetPath();
    // Without a path the agent doesn't count as arrived, though it stands where it stopped.
    EXPECT_FALSE(a.arrived());
    EXPECT_EQ(a.remainingDistance(), 0);
}

}  // namespace
