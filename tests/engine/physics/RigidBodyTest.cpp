/*
 * Runs small simulated worlds to pin down how a rigid body, its collider and the transform of
 * their object stay in step. Each test builds its own Fixture, changes a body or a transform,
 * advances the world by frames or steps, then reads back the pose, the velocity or the collider's
 * static state. Expected values come from plain mechanics at a fixed 0.02 s, so frame counts stand
 * for durations.
 */
#include "engine/physics/RigidBody.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/FrameSystems.h"

using namespace engine;

namespace {

struct Fixture {
    World world{frameSystems()};
    Fixture() { world.time().setFixedFrameTime(0.02f); }  // one fixed step per frame

    SceneObject& ball(Vec3 position) {
        SceneObject& o = world.createObject("Ball");
        o.transform().setPosition(position);
        o.addComponent<SphereCollider>().radius = 0.25f;
        o.addComponent<RigidBody>();
        return o;
    }
    // The slab is 1 thick and centred at y -0.5, which puts its top face at y = 0; a resting ball
    // of radius 0.25 then has its centre at 0.25.
    void floor() {
        SceneObject& o = world.createObject("Floor");
        o.transform().setPosition(Vec3(0, -0.5f, 0));
        o.addComponent<BoxCollider>().size = Vec3(20, 1, 20);
    }
};

TEST(RigidBody, DynamicBodyFallsAndMovesItsTransform) {
    Fixture f;
    SceneObject& o = f.ball(Vec3(0, 10, 0));
    // Summing 50 steps with the velocity updated first would drop 9.81 * 0.02^2 * 1275 = 5.003
    // against the exact 4.905, a gap that the 0.15 tolerance below covers.
    f.world.runFrames(50);  // one second
    // Free fall: y = 10 - g t^2 / 2, give or take the integrator's step.
    EXPECT_NEAR(o.transform().position().y, 10 - 9.81f / 2, 0.15f);
    EXPECT_NEAR(o.getComponent<RigidBody>()->velocity().y, -9.81f, 0.05f);
    EXPECT_FALSE(o.getComponent<SphereCollider>()->isStatic());
}

TEST(RigidBody, RestsOnAStaticFloor) {
    Fixture f;
    f.floor();
    SceneObject& o = f.ball(Vec3(0, 1, 0));
    f.world.runFrames(150);
    EXPECT_NEAR(o.transform().position().y, 0.25f, 0.05f);
}

TEST(RigidBody, KinematicAndDisabledBodiesFollowTheirTransform) {
    for (bool disable : {false, true}) {
        SCOPED_TRACE(disable ? "disabled" : "kinematic");
        Fixture f;
        SceneObject& o = f.ball(Vec3(0, 5, 0));
        auto& body = *o.getComponent<RigidBody>();
        if (disable)
            body.setEnabled(false);
        else
            body.setKinematic(true);
        f.world.runFrames(20);
        EXPECT_EQ(o.transform().position(), Vec3(0, 5, 0));
        o.transform().setPosition(Vec3(3, 5, 0));
        RaycastHit hit;
        // No frame runs between the move and this ray, so the query itself has to see the new
        // transform. The sphere's underside is at 5 - 0.25 = 4.75.
        ASSERT_TRUE(f.world.system<PhysicsSystem>().raycast(Vec3(3, 0, 0), Vec3(0, 1, 0), 10, hit));
        EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
        EXPECT_FALSE(o.getComponent<SphereCollider>()->isStatic());
    }
}

TEST(RigidBody, ImpulsesAndForcesAreInWorldAxes) {
    Fixture f;
    SceneObject& o = f.ball(Vec3(0));
    o.transform().setEulerAngles(Vec3(0, 90, 0));  // its own x axis is the world's -z
    auto& body = *o.getComponent<RigidBody>();
    body.mass = 2;
    body.setUseGravity(false);
    f.world.step();
    // Divided by the mass of 2 this gives 0.5 along the world's x; taken in the body's own axes it
    // would show up on z instead.
    body.addImpulse(Vec3(1, 0, 0));
    EXPECT_NEAR(glm::distance(body.velocity(), Vec3(0.5f, 0, 0)), 0, 1e-4f);
    f.world.runFrames(50);
    EXPECT_NEAR(o.transform().position().x, 0.5f, 0.02f);
    EXPECT_NEAR(o.transform().position().z, 0, 1e-4f);

    body.setVelocity(Vec3(0));
    body.addForce(Vec3(0, 0, 100));  // one step: dv = F dt / m
    f.world.step();
    EXPECT_NEAR(body.velocity().z, 100 * 0.02f / 2, 1e-3f);
}

TEST(RigidBody, AddedAndDestroyedAtRunTime) {
    Fixture f;
    SceneObject& o = f.world.createObject("Crate");
    o.transform().setPosition(Vec3(0, 5, 0));
    auto& box = o.addComponent<BoxCollider>();
    f.world.runFrames(10);
    EXPECT_TRUE(box.isStatic());
    EXPECT_EQ(o.transform().position().y, 5);

    auto& body = o.addComponent<RigidBody>();
    EXPECT_FALSE(box.isStatic());
    EXPECT_EQ(box.bodyObject(), &o);
    // Ten frames are 0.2 s, a fall of about 0.2, which is enough to pass below 4.9.
    f.world.runFrames(10);
    EXPECT_LT(o.transform().position().y, 4.9f);

    f.world.destroy(body);
    f.world.step();  // still falls in this step: destruction comes at its end
    EXPECT_TRUE(box.isStatic());
    const float fallen = o.transform().position().y;
    f.world.runFrames(10);
    EXPECT_EQ(o.transform().position().y, fallen) << "no body moves it any more";
}

TEST(RigidBody, TeleportedByItsTransform) {
    Fixture f;
    SceneObject& o = f.ball(Vec3(0, 10, 0));
    f.world.runFrames(10);
    o.transform().setPosition(Vec3(5, 20, 0));
    // Ten frames of falling leave a speed of about 2, so one step lowers the ball by some 0.04
    // from its new height. Had the body's old pose won, x would be 0 and y below 10.
    f.world.step();
    EXPECT_NEAR(o.transform().position().x, 5, 1e-4f);
    EXPECT_GT(o.transform().position().y, 19);
}

}  // namespace
