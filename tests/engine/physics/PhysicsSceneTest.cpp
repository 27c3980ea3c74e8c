/*
 * Exercises the physics scene directly, without components: colliders and bodies go in as
 * descriptions, and handles come back for later changes. Trigger events and body motion come out
 * of a step, while ray casts, overlap queries and character moves answer at once. Each test builds
 * its own scene, so nothing carries over between them. The user ids given to colliders are what
 * the event strings show, and the numbers in the cases are chosen to lie just on one side of a
 * contact.
 */
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// One fixed step length for the file. Expected speeds and drops are computed from it, so changing
// it also changes which step a falling body arrives in.
constexpr float kDt = 1.f / 60.f;
// One bit per layer, 32 in total; a query sees layer n when bit n is set.
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
// The constructor takes w first, so this is no rotation.
const glm::quat kIdentity{1.f, 0.f, 0.f, 0.f};

// Size is the full edge length, so a box of size 2 reaches 1 from its centre. With no body set,
// the position is in world space; on a body it is relative to the body.
ColliderDesc box(glm::vec3 position, glm::vec3 size, std::uint64_t user, bool trigger = false,
                 int layer = 0) {
    ColliderDesc d;
    d.shape = ColliderShape::box(size);
    d.position = position;
    d.userId = user;
    d.trigger = trigger;
    d.layer = layer;
    return d;
}

ColliderDesc sphere(glm::vec3 position, float radius, std::uint64_t user, bool trigger = false,
                    int layer = 0) {
    ColliderDesc d;
    d.shape = ColliderShape::sphere(radius);
    d.position = position;
    d.userId = user;
    d.trigger = trigger;
    d.layer = layer;
    return d;
}

// The position is the capsule's middle. With the default height of 1.8, one standing on a floor at
// y = 0 has its centre at y = 0.9, a number that returns throughout the mover tests.
ColliderDesc capsule(glm::vec3 position, std::uint64_t user, float radius = 0.3f,
                     float height = 1.8f, int layer = 0) {
    ColliderDesc d;
    d.shape = ColliderShape::capsule(radius, height);
    d.position = position;
    d.userId = user;
    d.layer = layer;
    return d;
}

// Live events of the last step as "enter 1 2" / "exit 1 2", user ids low first, in order.
std::vector<std::string> events(const PhysicsScene& scene) {
    std::vector<std::string> out;
    for (const TriggerEvent& e : scene.triggerEvents()) {
        // A dropped event stays in the list with a flag, so whoever reads the list must skip it as
        // done here.
        if (e.dropped) continue;
        // Events put the trigger first, whatever its user id. Sorting the ids lets tests expect
        // one spelling for a pair.
        const auto lo = std::min(e.firstUserId, e.secondUserId);
        const auto hi = std::max(e.firstUserId, e.secondUserId);
        out.push_back(std::string(e.phase == TriggerPhase::Enter ? "enter " : "exit ") +
                      std::to_string(lo) + " " + std::to_string(hi));
    }
    return out;
}

// The events belong to this step alone; a change made between two calls shows up in the second
// one.
std::vector<std::string> stepEvents(PhysicsScene& scene) {
    scene.step(kDt);
    return events(scene);
}

// --- Triggers ---------------------------------------------------------------------------------

TEST(PhysicsScene, TriggerReportsEntryOnceAndExitWhenAColliderPassesThrough) {
    PhysicsScene scene;
    // The box reaches x = -1 and the ball has radius 0.25, so x = -3 is clear of it and x = -0.9
    // is an overlap.
    scene.addCollider(box({0.f, 0.f, 0.f}, glm::vec3(2.f), 1, true));
    const ColliderId ball = scene.addCollider(sphere({-3.f, 0.f, 0.f}, 0.25f, 2));
    EXPECT_THAT(stepEvents(scene), IsEmpty());

    scene.setColliderPose(ball, {-0.9f, 0.f, 0.f}, kIdentity);
    EXPECT_THAT(stepEvents(scene), ElementsAre("enter 1 2"));
    // Moving within the trigger makes the pair be looked at again, but an overlap that goes on is
    // not a new entry. The second step then covers the case without movement.
    scene.setColliderPose(ball, {0.5f, 0.f, 0.f}, kIdentity);
    EXPECT_THAT(stepEvents(scene), IsEmpty());
    EXPECT_THAT(stepEvents(scene), IsEmpty());

    scene.setColliderPose(ball, {3.f, 0.f, 0.f}, kIdentity);
    EXPECT_THAT(stepEvents(scene), ElementsAre("exit 1 2"));
    EXPECT_THAT(stepEvents(scene), IsEmpty());
}

// One pair of colliders and whether it should overlap. The trigger has user id 1 and the other one
// 2, which the expected event string relies on.
struct OverlapCase {
    const char* name;
    ColliderDesc trigger;
    ColliderDesc other;
    bool overlaps;
};

TEST(PhysicsScene, TriggerOverlapIsExactNotBoundingBoxes) {
    // Turned by 45 degrees, the box reaches 1.41 along x and z, but its face is still only 1 away
    // along the diagonal. The sphere at (1, 0, 1) is 1.41 out on that diagonal, 0.41 beyond the
    // face with a radius of 0.1: inside the bounds, outside the box.
    ColliderDesc turned = box({0.f, 0.f, 0.f}, glm::vec3(2.f), 1, true);
    turned.rotation = glm::angleAxis(glm::quarter_pi<float>(), glm::vec3(0.f, 1.f, 0.f));
    // The centre shifts the shape while the position stays at the origin, so an overlap must be
    // found at x = 3 and not at the position.
    ColliderDesc offsetCentre = box({0.f, 0.f, 0.f}, glm::vec3(2.f), 1, true);
    offsetCentre.centre = {3.f, 0.f, 0.f};
    // The near misses are a few hundredths wide: a capsule at x = 1.29 reaches in to 0.99, one at
    // 1.32 only to 1.02, with the face at 1. Off the edge at (1.25, 1.25) it is 0.35 from the
    // corner, more than its radius of 0.3, though the bounding boxes overlap.
    const std::vector<OverlapCase> cases = {
        {"sphere just outside a face", box({}, glm::vec3(2.f), 1, true),
         sphere({1.52f, 0.f, 0.f}, 0.5f, 2), false},
        {"sphere just inside a face", box({}, glm::vec3(2.f), 1, true),
         sphere({1.48f, 0.f, 0.f}, 0.5f, 2), true},
        {"sphere in the box's bounds but off its turned corner", turned,
         sphere({1.f, 0.f, 1.f}, 0.1f, 2), false},
        {"sphere on the turned box's face", turned, sphere({0.7f, 0.f, 0.7f}, 0.1f, 2), true},
        {"capsule grazing a face", box({}, glm::vec3(2.f), 1, true), capsule({1.29f, 0.f, 0.f}, 2),
         true},
        {"capsule clear of a face", box({}, glm::vec3(2.f), 1, true), capsule({1.32f, 0.f, 0.f}, 2),
         false},
        {"capsule clear of a box edge", box({}, glm::vec3(2.f), 1, true),
         capsule({1.25f, 0.f, 1.25f}, 2), false},
        {"sphere deep inside", box({}, glm::vec3(2.f), 1, true), sphere({0.1f, 0.2f, 0.f}, 0.2f, 2),
         true},
        {"trigger sphere apart", sphere({}, 1.f, 1, true), sphere({2.05f, 0.f, 0.f}, 1.f, 2),
         false},
        {"trigger sphere touching", sphere({}, 1.f, 1, true), sphere({1.95f, 0.f, 0.f}, 1.f, 2),
         true},
        {"centre offset moves the shape", offsetCentre, sphere({3.f, 0.f, 0.f}, 0.2f, 2), true},
        {"centre offset leaves the pose empty", offsetCentre, sphere({0.f, 0.f, 0.f}, 0.2f, 2),
         false},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        scene.addCollider(c.trigger);
        scene.addCollider(c.other);
        if (c.overlaps) {
            EXPECT_THAT(stepEvents(scene), ElementsAre("enter 1 2"));
        } else {
            EXPECT_THAT(stepEvents(scene), IsEmpty());
        }
    }
}

TEST(PhysicsScene, StaticPairsAreReportedOnceAndNotTestedAgain) {
    PhysicsScene scene;
    scene.addCollider(box({0.f, 0.f, 0.f}, glm::vec3(2.f), 1, true));
    scene.addCollider(box({1.5f, 0.f, 0.f}, glm::vec3(2.f), 2));        // solid wall in it
    scene.addCollider(sphere({-1.2f, 0.f, 0.f}, 0.5f, 3, true));        // another trigger
    scene.addCollider(box({20.f, 0.f, 0.f}, glm::vec3(2.f), 4, true));  // far away
    // The wall begins at x = 0.5 and the second trigger ends at -0.7, so those two do not meet and
    // only the pairs with collider 1 are reported.
    EXPECT_THAT(stepEvents(scene), UnorderedElementsAre("enter 1 2", "enter 1 3"));
    EXPECT_GT(scene.stats().pairTests, 0u);
    EXPECT_THAT(stepEvents(scene), IsEmpty());
    // Nothing moved since the last step, so the two pairs are kept without a test. This is what
    // keeps a level full of resting triggers cheap.
    EXPECT_EQ(scene.stats().pairTests, 0u);
    EXPECT_EQ(scene.stats().trackedPairs, 2u);
}

TEST(PhysicsScene, ExitsOfAStepComeBeforeItsEntries) {
    PhysicsScene scene;
    scene.addCollider(box({0.f, 0.f, 0.f}, glm::vec3(2.f), 1, true));
    scene.addCollider(box({10.f, 0.f, 0.f}, glm::vec3(2.f), 2, true));
    const ColliderId a = scene.addCollider(sphere({-5.f, 0.f, 0.f}, 0.3f, 10));
    const ColliderId b = scene.addCollider(sphere({0.f, 0.f, 0.f}, 0.3f, 11));
    const ColliderId c = scene.addCollider(sphere({10.f, 0.f, 0.f}, 0.3f, 12));
    EXPECT_THAT(stepEvents(scene), UnorderedElementsAre("enter 1 11", "enter 2 12"));

    // a enters 1, b goes from 1 to 2, c leaves 2: pairs created in every order.
    scene.setColliderPose(a, {0.f, 0.f, 0.f}, kIdentity);
    scene.setColliderPose(b, {10.f, 0.f, 0.5f}, kIdentity);
    scene.setColliderPose(c, {15.f, 0.f, 0.f}, kIdentity);
    const std::vector<std::string> seen = stepEvents(scene);
    // Must stop the test on a mismatch: the slices below go two past the beginning and would run
    // off a shorter list.
    ASSERT_EQ(seen.size(), 4u);
    // Within a group the order is left open; only exits before entries is promised. A listener
    // moving from one trigger to another thus hears of leaving the first before entering the
    // second.
    EXPECT_THAT(std::vector<std::string>(seen.begin(), seen.begin() + 2),
                UnorderedElementsAre("exit 1 11", "exit 2 12"));
    EXPECT_THAT(std::vector<std::string>(seen.begin() + 2, seen.end()),
                UnorderedElementsAre("enter 1 10", "enter 2 11"));
}

TEST(PhysicsScene, EnablingOrAddingWhileOverlappingReportsAnEntry) {
    struct Case {
        const char* name;
        bool triggerStartsEnabled;
        bool otherStartsEnabled;
    };
    for (const Case& c :
         {Case{"collider enabled later", true, false}, Case{"trigger enabled later", false, true},
          Case{"both enabled later", false, false}}) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        ColliderDesc t = box({0.f, 0.f, 0.f}, glm::vec3(2.f), 1, true);
        t.enabled = c.triggerStartsEnabled;
        ColliderDesc o = sphere({0.5f, 0.f, 0.f}, 0.3f, 2);
        o.enabled = c.otherStartsEnabled;
        const ColliderId trigger = scene.addCollider(t);
        const ColliderId other = scene.addCollider(o);
        // An overlap with a disabled collider is not reported, even though both shapes are in
        // place from the start.
        EXPECT_THAT(stepEvents(scene), IsEmpty());
        // Both are enabled in each case, though in two of them one already was. Enabling it again
        // must not add a second entry.
        scene.setColliderEnabled(trigger, true);
        scene.setColliderEnabled(other, true);
        EXPECT_THAT(stepEvents(scene), ElementsAre("enter 1 2"));
        EXPECT_THAT(stepEvents(scene), IsEmpty());
    }
    PhysicsScene scene;
    scene.addCollider(box({0.f, 0.f, 0.f}, glm::vec3(2.f), 1, true));
    // This step runs with the trigger alone, so the sphere below is a newcomer to a scene that has
    // already been stepped.
    scene.step(kDt);
    scene.addCollider(sphere({0.5f, 0.f, 0.f}, 0.3f, 2));  // added already inside
    EXPECT_THAT(stepEvents(scene), ElementsAre("enter 1 2"));
}

TEST(PhysicsScene, DisablingOrRemovingEndsOverlapsWithoutExits) {
    PhysicsScene scene;
    const ColliderId trigger = scene.addCollider(box({0.f, 0.f, 0.f}, glm::vec3(2.f), 1, true));
    const ColliderId other = scene.addCollider(sphere({0.5f, 0.f, 0.f}, 0.3f, 2));
    EXPECT_THAT(stepEvents(scene), ElementsAre("enter 1 2"));

    // Disabling forgets the pair rather than ending it with an exit. That is why enabling it again
    // in the same place gives a fresh entry and not silence.
    scene.setColliderEnabled(other, false);
    EXPECT_THAT(stepEvents(scene), IsEmpty());
    scene.setColliderEnabled(other, true);
    EXPECT_THAT(stepEvents(scene), ElementsAre("enter 1 2"));

    // The same holds when the trigger is the one that goes.
    scene.setColliderEnabled(trigger, false);
    EXPECT_THAT(stepEvents(scene), IsEmpty());
    scene.setColliderEnabled(trigger, true);
    EXPECT_THAT(stepEvents(scene), ElementsAre("enter 1 2"));

    // Moving out and disabling before the step: no exit either.
    scene.setColliderPose(other, {5.f, 0.f, 0.f}, kIdentity);
    scene.setColliderEnabled(other, false);
    EXPECT_THAT(stepEvents(scene), IsEmpty());
    // A disabled collider still takes a new pose, so it overlaps again from the moment it is
    // enabled.
    scene.setColliderPose(other, {0.5f, 0.f, 0.f}, kIdentity);
    scene.setColliderEnabled(other, true);
    EXPECT_THAT(stepEvents(scene), ElementsAre("enter 1 2"));

    EXPECT_TRUE(scene.removeCollider(other));
    EXPECT_THAT(stepEvents(scene), IsEmpty());
    EXPECT_FALSE(scene.isValid(other));
    // The removed collider's pair must leave the table too. The next sphere may get the freed
    // slot, and a leftover pair would make its overlap look old and swallow the entry.
    EXPECT_EQ(scene.stats().trackedPairs, 0u);
    scene.addCollider(sphere({0.5f, 0.f, 0.f}, 0.3f, 3));
    EXPECT_THAT(stepEvents(scene), ElementsAre("enter 1 3"));
}

TEST(PhysicsScene, DisablingMidDeliveryDropsThatCollidersRemainingEvents) {
    PhysicsScene scene;
    scene.addCollider(box({0.f, 0.f, 0.f}, glm::vec3(2.f), 1, true));
    // This box starts at z = 1.1 and the first ends at 1, so the triggers do not meet. Sphere a
    // spans 0.7 to 1.3 and touches both, while b is only in the first.
    scene.addCollider(box({0.f, 0.f, 1.6f}, glm::vec3(1.f), 2, true));
    const ColliderId a = scene.addCollider(sphere({0.f, 0.f, 1.f}, 0.3f, 10));
    const ColliderId b = scene.addCollider(sphere({0.f, 0.f, -0.5f}, 0.3f, 11));
    scene.step(kDt);
    ASSERT_THAT(events(scene), UnorderedElementsAre("enter 1 10", "enter 2 10", "enter 1 11"));

    std::vector<std::string> delivered;
    // The events are read by reference, because disabling a collider inside the loop flags entries
    // of this same list. A copy of the list would go on to deliver them.
    for (const TriggerEvent& e : scene.triggerEvents()) {
        if (e.dropped) continue;
        delivered.push_back(std::to_string(e.firstUserId) + " " + std::to_string(e.secondUserId));
        if (e.secondUserId == 10) scene.setColliderEnabled(a, false);  // first event of a
    }
    // a had two events and was disabled while the first was handled, so the second must not
    // arrive. Which of the two came first is left open.
    EXPECT_EQ(std::count_if(delivered.begin(), delivered.end(),
                            [](const std::string& s) { return s.ends_with(" 10"); }),
              1);
    EXPECT_EQ(std::count(delivered.begin(), delivered.end(), "1 11"), 1);

    // With b's event dropped as well, the list is empty. So disabling a flagged its delivered
    // event too, not just the one still to come.
    scene.dropTriggerEvents(b);
    EXPECT_THAT(events(scene), IsEmpty());
}

TEST(PhysicsScene, LayerChangesEndAndStartOverlaps) {
    PhysicsScene scene;
    scene.addCollider(box({0.f, 0.f, 0.f}, glm::vec3(2.f), 1, true, 3));
    const ColliderId other = scene.addCollider(sphere({0.5f, 0.f, 0.f}, 0.3f, 2, false, 4));
    // Set before the first step, but without effect yet: the sphere is on layer 4, which meets
    // layer 3.
    scene.setLayersMeet(3, 5, false);
    EXPECT_THAT(stepEvents(scene), ElementsAre("enter 1 2"));

    // Unlike disabling, a layer change leaves both colliders in place, so the overlap ends with a
    // proper exit.
    scene.setColliderLayer(other, 5);
    EXPECT_THAT(stepEvents(scene), ElementsAre("exit 1 2"));
    // Neither collider is touched here. A change of the layer table alone must bring resting pairs
    // back to be tested.
    scene.setLayersMeet(3, 5, true);
    EXPECT_THAT(stepEvents(scene), ElementsAre("enter 1 2"));
    // The table is symmetric: set as (3, 5), read as (5, 3), and changed in the other order below.
    EXPECT_TRUE(scene.layersMeet(5, 3));

    // An overlap that ends by layer is dropped silently when the collider goes before the step.
    scene.setLayersMeet(5, 3, false);
    // The layer change alone would have given an exit, but a disabled collider ends its pairs
    // without one, and that wins within the same step.
    scene.setColliderEnabled(other, false);
    EXPECT_THAT(stepEvents(scene), IsEmpty());
}

TEST(PhysicsScene, EventsNameTheTriggerFirstAndTriggersMeetTriggers) {
    PhysicsScene scene;
    // Added before the trigger, so naming the trigger first cannot come from the order of
    // creation. The solid and the last sphere are 1.2 apart with radii of 0.5, so they do not
    // touch.
    const ColliderId solid = scene.addCollider(sphere({0.f, 0.f, 0.f}, 0.5f, 1));
    const ColliderId trigger = scene.addCollider(box({0.5f, 0.f, 0.f}, glm::vec3(1.f), 2, true));
    scene.addCollider(sphere({1.2f, 0.f, 0.f}, 0.5f, 3, true));
    scene.step(kDt);
    EXPECT_THAT(events(scene), UnorderedElementsAre("enter 1 2", "enter 2 3"));
    for (const TriggerEvent& e : scene.triggerEvents()) {
        EXPECT_TRUE(scene.colliderIsTrigger(e.first));
        if (e.secondUserId == 1) {
            EXPECT_EQ(e.first, trigger);
            EXPECT_EQ(e.second, solid);
        }
    }
}

TEST(PhysicsScene, CollidersOfOneBodyDoNotMeetEachOther) {
    PhysicsScene scene;
    BodyDesc bd;
    bd.type = BodyType::Kinematic;
    const BodyId body = scene.addBody(bd);
    ColliderDesc t = box({0.f, 0.f, 0.f}, glm::vec3(2.f), 1, true);
    // Both shapes hang on the same body and overlap, yet only the free sphere is reported. Without
    // this rule, an object made of several colliders would keep triggering itself.
    t.body = body;
    ColliderDesc s = sphere({0.5f, 0.f, 0.f}, 0.3f, 2);
    s.body = body;
    scene.addCollider(t);
    const ColliderId part = scene.addCollider(s);
    scene.addCollider(sphere({-0.5f, 0.f, 0.f}, 0.3f, 3));
    EXPECT_THAT(stepEvents(scene), ElementsAre("enter 1 3"));

    // Detached, the sphere meets its old body's trigger.
    scene.detachCollider(part);
    EXPECT_THAT(stepEvents(scene), ElementsAre("enter 1 2"));
}

TEST(PhysicsScene, MovingBodiesCarryTheirTriggersAlong) {
    PhysicsScene scene;
    // The top of this trigger is at y = -1, so the ball of radius 0.25 has to fall 1.75 from y =
    // 1. At 60 steps a second that takes 36 steps; after 40 it has fallen about 2.23 and is still
    // inside, so there is an entry and no exit.
    scene.addCollider(box({0.f, -2.f, 0.f}, glm::vec3(2.f), 1, true));
    BodyDesc bd;
    bd.position = {0.f, 1.f, 0.f};
    const BodyId falling = scene.addBody(bd);
    ColliderDesc ball = sphere({}, 0.25f, 2);
    ball.body = falling;
    scene.addCollider(ball);

    BodyDesc kd;
    kd.type = BodyType::Kinematic;
    kd.position = {10.f, 0.f, 0.f};
    const BodyId carrier = scene.addBody(kd);
    // The sensor's pose is relative to the carrier, so it starts at x = 10, away from the sphere
    // at (0, 5, 0) that it has to meet later.
    ColliderDesc sensor = box({}, glm::vec3(1.f), 3, true);
    sensor.body = carrier;
    scene.addCollider(sensor);
    scene.addCollider(sphere({0.f, 5.f, 0.f}, 0.2f, 4));

    std::vector<std::string> all;
    for (int i = 0; i < 40; ++i) {
        for (const std::string& e : stepEvents(scene))
            all.push_back(e);
    }
    EXPECT_THAT(all, ElementsAre("enter 1 2"));  // fell into the static trigger

    // Only the body is moved; the entry shows that the sensor went with it.
    scene.setBodyPose(carrier, {0.f, 5.f, 0.f}, kIdentity);
    EXPECT_THAT(stepEvents(scene), ElementsAre("enter 3 4"));
}

// --- Ray casts --------------------------------------------------------------------------------

TEST(PhysicsScene, RaycastFindsTheFirstSolidColliderItDoesNotStartIn) {
    struct Case {
        const char* name;
        glm::vec3 origin;
        glm::vec3 direction;
        float maxDistance;
        std::uint32_t mask;
        std::uint64_t expectedUser;  // 0: no hit
        float distance;
        glm::vec3 normal;
    };
    // Most distances are the gap to a face: from x = 2 the first wall's face at 4.9 is 2.9 away,
    // and a limit of 2.8 just misses it. The ray down onto the sphere passes 0.5 beside its
    // centre, so it hits where the surface is sqrt(1 - 0.25) = 0.87 high, 4.13 below the start,
    // with the normal tilted by that offset.
    const std::vector<Case> cases = {
        {"wall behind a trigger",
         {2.f, 0.f, 0.f},
         {1.f, 0.f, 0.f},
         100.f,
         kAllLayers,
         1,
         2.9f,
         {-1.f, 0.f, 0.f}},
        {"direction need not be unit",
         {2.f, 0.f, 0.f},
         {3.f, 0.f, 0.f},
         100.f,
         kAllLayers,
         1,
         2.9f,
         {-1.f, 0.f, 0.f}},
        {"from inside a box",
         {0.f, 0.f, 0.f},
         {1.f, 0.f, 0.f},
         100.f,
         kAllLayers,
         1,
         4.9f,
         {-1.f, 0.f, 0.f}},
        {"from inside a sphere", {0.f, 0.3f, -2.5f}, {0.f, 0.f, 1.f}, 100.f, 1u << 3, 0, 0.f, {}},
        {"from inside a capsule",
         {-3.f, 0.5f, 0.1f},
         {0.f, -1.f, 0.f},
         100.f,
         kAllLayers,
         7,
         2.5f,
         {0.f, 1.f, 0.f}},
        {"box from outside",
         {-2.f, 0.f, 0.f},
         {1.f, 0.f, 0.f},
         100.f,
         kAllLayers,
         3,
         1.5f,
         {-1.f, 0.f, 0.f}},
        {"mask skips the first wall",
         {2.f, 0.f, 0.f},
         {1.f, 0.f, 0.f},
         100.f,
         ~1u,
         4,
         5.9f,
         {-1.f, 0.f, 0.f}},
        {"mask with nothing in the way",
         {2.f, 0.f, 0.f},
         {1.f, 0.f, 0.f},
         100.f,
         1u << 1,
         0,
         0.f,
         {}},
        {"too short", {2.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 2.8f, kAllLayers, 0, 0.f, {}},
        {"back face from the other side",
         {6.f, 0.f, 0.f},
         {-1.f, 0.f, 0.f},
         100.f,
         kAllLayers,
         1,
         0.9f,
         {1.f, 0.f, 0.f}},
        {"sphere at an angle",
         {0.f, 5.f, -3.f},
         {0.f, -1.f, 0.f},
         100.f,
         kAllLayers,
         5,
         5.f - std::sqrt(0.75f),
         {0.f, std::sqrt(0.75f), -0.5f}},
        {"zero direction", {2.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 100.f, kAllLayers, 0, 0.f, {}},
    };
    // Along x stand the box at the origin (layer 1), a trigger at 3, and walls at 5 (layer 0) and
    // 8 (layer 2). The sphere is alone on layer 3, so a ray that starts inside it with that mask
    // has nothing else to hit. The slab below the capsule has its top at y = -2 and catches the
    // ray that starts inside the capsule.
    PhysicsScene scene;
    scene.addCollider(box({5.f, 0.f, 0.f}, {0.2f, 4.f, 4.f}, 1, false, 0));
    scene.addCollider(box({3.f, 0.f, 0.f}, glm::vec3(1.f), 2, true, 0));
    scene.addCollider(box({0.f, 0.f, 0.f}, glm::vec3(1.f), 3, false, 1));
    scene.addCollider(box({8.f, 0.f, 0.f}, {0.2f, 4.f, 4.f}, 4, false, 2));
    scene.addCollider(sphere({0.f, 0.f, -2.5f}, 1.f, 5, false, 3));
    scene.addCollider(capsule({-3.f, 0.f, 0.f}, 6, 0.5f, 2.f, 4));
    scene.addCollider(box({-3.f, -2.5f, 0.f}, {2.f, 1.f, 2.f}, 7));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneRayHit hit;
        const bool found = scene.raycast(c.origin, c.direction, c.maxDistance, c.mask, hit);
        ASSERT_EQ(found, c.expectedUser != 0);
        // Leaves before the direction is normalised below, which the case with a zero direction
        // could not survive.
        if (!found) continue;
        EXPECT_EQ(hit.userId, c.expectedUser);
        EXPECT_EQ(scene.colliderUserId(hit.collider), c.expectedUser);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-2f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-2f);
        EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-2f);
        // Distances are in world units and not in multiples of the direction's length, so a
        // direction of length 3 gives the same 2.9 as a unit one.
        const glm::vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::length(hit.point - expectedPoint), 0.f, 3e-3f);
    }
}

TEST(PhysicsScene, RaycastSkipsDisabledAndRemovedColliders) {
    PhysicsScene scene;
    const ColliderId near = scene.addCollider(box({2.f, 0.f, 0.f}, {0.2f, 2.f, 2.f}, 1));
    const ColliderId far = scene.addCollider(box({4.f, 0.f, 0.f}, {0.2f, 2.f, 2.f}, 2));
    SceneRayHit hit;
    ASSERT_TRUE(scene.raycast({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 10.f, kAllLayers, hit));
    EXPECT_EQ(hit.collider, near);
    // The nearer box stops counting without a step in between; queries use the scene as it is now.
    scene.setColliderEnabled(near, false);
    ASSERT_TRUE(scene.raycast({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 10.f, kAllLayers, hit));
    EXPECT_EQ(hit.collider, far);
    scene.removeCollider(far);
    EXPECT_FALSE(scene.raycast({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 10.f, kAllLayers, hit));
}

TEST(PhysicsScene, OverlapSphereFindsTouchingColliders) {
    PhysicsScene scene;
    const ColliderId wall = scene.addCollider(box({1.f, 0.f, 0.f}, {0.2f, 2.f, 2.f}, 1));
    const ColliderId zone = scene.addCollider(box({0.f, 0.f, 0.f}, glm::vec3(1.f), 2, true));
    const ColliderId other = scene.addCollider(sphere({0.f, 0.f, 0.9f}, 0.3f, 3, false, 2));
    scene.addCollider(sphere({0.f, 0.f, -1.5f}, 0.3f, 4));  // out of reach
    std::vector<ColliderId> found;
    // The wall's face is 0.9 away and the other sphere's surface 0.6, both within 0.95, while the
    // fourth collider starts at 1.2. The zone holds the centre but is a trigger, so it is left out
    // here.
    EXPECT_EQ(scene.overlapSphere({0.f, 0.f, 0.f}, 0.95f, kAllLayers, false, found), 2u);
    EXPECT_THAT(found, UnorderedElementsAre(wall, other));
    // The same vector goes into each call, and the expected contents show that earlier results are
    // replaced, not added to.
    scene.overlapSphere({0.f, 0.f, 0.f}, 0.95f, kAllLayers, true, found);
    EXPECT_THAT(found, UnorderedElementsAre(wall, zone, other));
    scene.overlapSphere({0.f, 0.f, 0.f}, 0.95f, 1u << 2, true, found);
    EXPECT_THAT(found, ElementsAre(other));
    scene.overlapSphere({0.f, 0.f, 0.f}, 0.5f, kAllLayers, false, found);
    EXPECT_THAT(found, IsEmpty());
}

// --- Character mover --------------------------------------------------------------------------

TEST(PhysicsScene, MoverSlidesAlongAWallHitAtAnAngle) {
    // Wall face on x = 1; the capsule (radius 0.3) starts `gap` away from it. Angle 0 runs
    // along the wall: from a touching start that must not count as running into it.
    for (const float gap : {0.f, 0.01f, 0.3f}) {
        // At the smallest angle, 30 degrees, a move of length 1 goes 0.5 towards the wall, more
        // than the widest gap of 0.3. So each angle above zero does reach it.
        for (const float degrees : {0.f, 30.f, 45.f, 60.f}) {
            SCOPED_TRACE("gap " + std::to_string(gap) + " angle " + std::to_string(degrees));
            PhysicsScene scene;
            scene.addCollider(box({1.1f, 1.f, 0.f}, {0.2f, 4.f, 20.f}, 1));
            const ColliderId mover = scene.addCollider(capsule({0.7f - gap, 1.f, 0.f}, 2));
            const float a = glm::radians(degrees);
            // The angle is measured from the wall's face: the sine goes into the wall and the
            // cosine along it.
            const glm::vec3 displacement{std::sin(a), 0.f, std::cos(a)};  // angle into the wall
            const MoveResult r = scene.moveCharacter(mover, displacement);
            EXPECT_FALSE(r.grounded);
            // The face is at x = 1 and the radius 0.3, so 0.7 is the limit. The mover may stop a
            // little short of it, up to 0.03, but never beyond.
            EXPECT_LE(r.position.x, 0.7f);
            if (degrees > 0.f) {
                EXPECT_TRUE(r.hitSides);
                EXPECT_GT(r.position.x, 0.67f);
            } else {
                EXPECT_FALSE(r.hitSides);
                EXPECT_NEAR(r.position.x, 0.7f - gap, 1e-5f);
            }
            // The blocked part is taken away and the rest is still walked in full: at 60 degrees z
            // gets to 0.5.
            EXPECT_NEAR(r.position.z, std::cos(a), 0.02f);  // the whole tangential part
            EXPECT_NEAR(r.position.y, 1.f, 1e-4f);
            EXPECT_EQ(scene.colliderPosition(mover), r.position);
        }
    }
    // Started slightly inside the wall, the sweep meets it at once: moving along it still works.
    PhysicsScene scene;
    scene.addCollider(box({1.1f, 1.f, 0.f}, {0.2f, 4.f, 20.f}, 1));
    // At x = 0.705 the capsule is 0.005 deep in the wall. The move keeps that x, so it neither
    // gets stuck nor gets pushed out.
    const ColliderId mover = scene.addCollider(capsule({0.705f, 1.f, 0.f}, 2));
    const MoveResult r = scene.moveCharacter(mover, {0.f, 0.f, 1.f});
    EXPECT_NEAR(r.position.z, 1.f, 1e-5f);
    EXPECT_NEAR(r.position.x, 0.705f, 1e-5f);
}

TEST(PhysicsScene, MoverStopsInACorner) {
    // The same path once in a single sweep and once in small moves: sliding off one wall must not
    // carry the mover through the other, whether both are met in one call or over several.
    for (const int steps : {1, 20}) {
        SCOPED_TRACE(steps);
        PhysicsScene scene;
        scene.addCollider(box({1.1f, 1.f, 0.f}, {0.2f, 4.f, 4.f}, 1));  // face x = 1
        scene.addCollider(box({0.f, 1.f, 1.1f}, {4.f, 4.f, 0.2f}, 2));  // face z = 1
        const ColliderId mover = scene.addCollider(capsule({0.f, 1.f, 0.f}, 3));
        for (int i = 0; i < steps; ++i) {
            // The whole way would be 3 along x and 2 along z, far beyond both faces, so each axis
            // has to end at its wall.
            scene.moveCharacter(mover, glm::vec3(3.f, 0.f, 2.f) / static_cast<float>(steps));
        }
        const glm::vec3 p = scene.colliderPosition(mover);
        EXPECT_LE(p.x, 0.7f);
        EXPECT_LE(p.z, 0.7f);
        EXPECT_GT(p.x, 0.67f);
        EXPECT_GT(p.z, 0.67f);
    }
}

TEST(PhysicsScene, MoverReportsGround) {
    struct Case {
        const char* name;
        glm::vec3 start;
        glm::vec3 displacement;
        float probe;
        bool grounded;
    };
    // Floor top at y = 0 for x < 5; capsule bottom at start.y - 0.9.
    const std::vector<Case> cases = {
        {"falls onto the floor", {0.f, 1.f, 0.f}, {0.f, -0.3f, 0.f}, 0.05f, true},
        {"still falling", {0.f, 1.5f, 0.f}, {0.f, -0.1f, 0.f}, 0.05f, false},
        {"walks on the floor", {0.f, 0.92f, 0.f}, {0.1f, 0.f, 0.f}, 0.05f, true},
        {"walks without a probe", {0.f, 0.92f, 0.f}, {0.1f, 0.f, 0.f}, 0.f, false},
        {"walks with gravity and no probe", {0.f, 0.92f, 0.f}, {0.1f, -0.05f, 0.f}, 0.f, true},
        {"over the edge", {6.f, 0.92f, 0.f}, {0.1f, 0.f, 0.f}, 0.05f, false},
        {"jumping", {0.f, 0.92f, 0.f}, {0.f, 0.1f, 0.f}, 0.05f, false},
    };
    // A capsule at y = 0.92 hangs 0.02 above the floor. A probe of 0.05 reaches down to it, no
    // probe finds nothing, and a downward move of 0.05 touches it without one. After the jump the
    // gap is 0.12, out of the probe's reach.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        scene.addCollider(box({-5.f, -0.5f, 0.f}, {20.f, 1.f, 20.f}, 1));
        const ColliderId mover = scene.addCollider(capsule(c.start, 2));
        MoveSettings settings;
        settings.groundProbe = c.probe;
        const MoveResult r = scene.moveCharacter(mover, c.displacement, settings);
        EXPECT_EQ(r.grounded, c.grounded);
        EXPECT_GE(r.position.y, 0.9f);  // never into the floor
        if (r.grounded) {
            // Checked only when grounded, since there is no ground to take a normal from
            // otherwise.
            EXPECT_NEAR(r.groundNormal.y, 1.f, 1e-3f);
        }
    }
}

TEST(PhysicsScene, MoverWalksAlongTheFloorWithGravityWithoutSinking) {
    PhysicsScene scene;
    scene.addCollider(box({0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f}, 1));
    const ColliderId mover = scene.addCollider(capsule({0.f, 0.95f, 0.f}, 2));
    MoveResult r;
    // Each move pushes down by 0.1 on top of the step forward, the way gravity would. Small errors
    // would add up over 60 moves, either by sinking below 0.9 or by losing way along x.
    for (int i = 0; i < 60; ++i)
        r = scene.moveCharacter(mover, {0.05f, -0.1f, 0.f});
    EXPECT_TRUE(r.grounded);
    // 60 moves of 0.05: contact with the floor costs no forward travel.
    EXPECT_NEAR(r.position.x, 3.f, 1e-3f);
    EXPECT_GE(r.position.y, 0.9f);
    EXPECT_LT(r.position.y, 0.92f);
}

TEST(PhysicsScene, MoverPassesTriggersAndLayersThatDoNotMeetIt) {
    struct Case {
        const char* name;
        bool trigger;
        int layer;
        bool blocks;
    };
    for (const Case& c : {Case{"solid wall", false, 0, true}, Case{"trigger", true, 0, false},
                          Case{"wall on a layer apart", false, 6, false},
                          Case{"wall on another layer that meets", false, 7, true}}) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        // The mover is on layer 2. Only layer 6 is set apart from it; layer 7 is left as it was
        // and still blocks.
        scene.setLayersMeet(2, 6, false);
        scene.addCollider(box({1.f, 1.f, 0.f}, {0.2f, 4.f, 4.f}, 1, c.trigger, c.layer));
        const ColliderId mover = scene.addCollider(capsule({0.f, 1.f, 0.f}, 2, 0.3f, 1.8f, 2));
        const MoveResult r = scene.moveCharacter(mover, {2.f, 0.f, 0.f});
        if (c.blocks) {
            // The wall's face is at x = 0.9, less the radius of 0.3. A mover that is not blocked
            // goes the full 2 and ends on the far side.
            EXPECT_NEAR(r.position.x, 0.6f, 0.015f);
            EXPECT_TRUE(r.hitSides);
        } else {
            EXPECT_NEAR(r.position.x, 2.f, 1e-5f);
            EXPECT_FALSE(r.hitSides);
        }
    }
}

TEST(PhysicsScene, MoverStepsOntoLowLedgesOnly) {
    struct Case {
        float ledge;
        float stepHeight;
        bool climbs;
    };
    for (const Case& c :
         {Case{0.2f, 0.3f, true}, Case{0.5f, 0.3f, false}, Case{0.5f, 0.f, false}}) {
        SCOPED_TRACE("ledge " + std::to_string(c.ledge) + " step " + std::to_string(c.stepHeight));
        PhysicsScene scene;
        // The ledge stands on this floor from x = 1 to 5, so the 30 moves of 0.1 end on top of it
        // if the mover climbs.
        scene.addCollider(box({0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f}, 1));
        scene.addCollider(box({3.f, c.ledge * 0.5f, 0.f}, {4.f, c.ledge, 4.f}, 2));  // from x = 1
        const ColliderId mover = scene.addCollider(capsule({0.f, 0.91f, 0.f}, 3));
        MoveSettings settings;
        settings.stepHeight = c.stepHeight;
        MoveResult r;
        for (int i = 0; i < 30; ++i)
            r = scene.moveCharacter(mover, {0.1f, -0.05f, 0.f}, settings);
        EXPECT_TRUE(r.grounded);
        if (c.climbs) {
            // Climbing costs no forward travel: the mover still covers the full 3 and stands at
            // the ledge's height plus 0.9.
            EXPECT_NEAR(r.position.x, 3.f, 0.02f);
            EXPECT_NEAR(r.position.y, c.ledge + 0.9f, 0.02f);
        } else {
            // Stopped with its side against the ledge, 1 - 0.3, and still on the floor. The
            // downward part of the moves keeps it there and grounded.
            EXPECT_NEAR(r.position.x, 0.7f, 0.02f);
            EXPECT_NEAR(r.position.y, 0.9f, 0.02f);
        }
    }
}

TEST(PhysicsScene, MoverMovesTheBodyItIsAttachedTo) {
    PhysicsScene scene;
    scene.addCollider(box({2.f, 1.f, 0.f}, {0.2f, 4.f, 4.f}, 1));  // face x = 1.9
    BodyDesc bd;
    bd.type = BodyType::Kinematic;
    bd.position = {0.f, 0.f, 0.f};
    const BodyId body = scene.addBody(bd);
    // On a body, this position is relative to it, so the capsule's centre is 1 above the body's
    // origin.
    ColliderDesc cd = capsule({0.f, 1.f, 0.f}, 2);
    cd.body = body;
    const ColliderId mover = scene.addCollider(cd);
    // A second collider on the same body, which must travel with the mover though the move names
    // only the capsule.
    ColliderDesc hat = sphere({0.f, 2.f, 0.f}, 0.2f, 3);
    hat.body = body;
    const ColliderId hatId = scene.addCollider(hat);
    const MoveResult r = scene.moveCharacter(mover, {3.f, 0.f, 0.f});
    EXPECT_NEAR(r.position.x, 1.6f, 0.015f);
    // For an attached mover the result gives the body's position, not the collider's. A free
    // collider, as in the wall test, reports its own.
    EXPECT_EQ(scene.bodyPosition(body), r.position);
    EXPECT_EQ(scene.colliderPosition(mover), glm::vec3(0.f, 1.f, 0.f));  // local pose unchanged
    EXPECT_NEAR(scene.colliderWorldCentre(hatId).x, r.position.x, 1e-5f);
}

// --- Bodies -----------------------------------------------------------------------------------

TEST(PhysicsScene, DynamicBodyFallsUnderGravity) {
    PhysicsScene scene;
    BodyDesc bd;
    bd.position = {0.f, 10.f, 0.f};
    const BodyId body = scene.addBody(bd);
    ColliderDesc cd = sphere({}, 0.5f, 1);
    cd.body = body;
    const ColliderId ball = scene.addCollider(cd);
    const int steps = 30;
    for (int i = 0; i < steps; ++i)
        scene.step(kDt);
    // Semi-implicit Euler: v grows first, then moves the body.
    const float drop = 9.81f * kDt * kDt * steps * (steps + 1) / 2.f;
    // After 30 steps the sum 1 + 2 + ... + 30 = 465 gives a drop of 1.267. The formula g * t * t /
    // 2 would give 1.226, far outside the tolerance, so the order of the integration matters here.
    EXPECT_NEAR(scene.bodyPosition(body).y, 10.f - drop, 1e-3f);
    EXPECT_NEAR(scene.velocity(body).y, -9.81f * kDt * steps, 1e-3f);
    EXPECT_NEAR(scene.colliderWorldCentre(ball).y, 10.f - drop, 1e-3f);
}

TEST(PhysicsScene, ImpulsesAndForcesActInWorldAxes) {
    struct Case {
        const char* name;
        float mass;
        glm::vec3 impulse;
        glm::vec3 force;
        glm::vec3 velocity;  // after one step
    };
    // An impulse changes velocity by impulse / mass: 4 / 2 = 2. A force acts for the length of the
    // step: 120 / 60 / 2 = 1.
    const std::vector<Case> cases = {
        {"impulse", 2.f, {4.f, 0.f, 0.f}, {}, {2.f, 0.f, 0.f}},
        {"impulse on a heavy body", 8.f, {0.f, 4.f, -2.f}, {}, {0.f, 0.5f, -0.25f}},
        {"force for one step", 2.f, {}, {0.f, 0.f, 120.f}, {0.f, 0.f, 1.f}},
        {"both", 1.f, {1.f, 0.f, 0.f}, {60.f, 0.f, 0.f}, {2.f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene scene;
        BodyDesc bd;
        bd.mass = c.mass;
        // Without this, gravity would add to the velocities compared below.
        bd.useGravity = false;
        bd.rotation =
            glm::angleAxis(1.f, glm::normalize(glm::vec3(1.f, 2.f, 3.f)));  // axes stay world
        const BodyId body = scene.addBody(bd);
        ColliderDesc cd = box({}, glm::vec3(1.f), 1);
        cd.body = body;
        scene.addCollider(cd);
        scene.addImpulse(body, c.impulse);
        scene.addForce(body, c.force);
        scene.step(kDt);
        const glm::vec3 v = scene.velocity(body);
        EXPECT_NEAR(glm::length(v - c.velocity), 0.f, 1e-4f);
        scene.step(kDt);  // the force lasted one step
        EXPECT_NEAR(glm::length(scene.velocity(body) - c.velocity), 0.f, 1e-4f);
        // Two steps at the full velocity: the force already counts in the movement of its own
        // step.
        EXPECT_NEAR(glm::length(scene.bodyPosition(body) - 2.f * kDt * c.velocity), 0.f, 1e-4f);
    }
}

TEST(PhysicsScene, DynamicBodyComesToRestOnTheFloor) {
    PhysicsScene scene;
    scene.addCollider(box({0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, 1));
    BodyDesc bd;
    bd.position = {0.f, 2.f, 0.f};
    const BodyId body = scene.addBody(bd);
    ColliderDesc cd = box({}, glm::vec3(1.f), 2);
    cd.body = body;
    scene.addCollider(cd);
    // Three seconds: the fall of 1.5 takes about 0.55, and the remainder is time to settle.
    for (int i = 0; i < 180; ++i)
        scene.step(kDt);
    // Half the box's height above the floor's top at y = 0.
    EXPECT_NEAR(scene.bodyPosition(body).y, 0.5f, 0.05f);
    EXPECT_LT(glm::length(scene.velocity(body)), 0.05f);
}

TEST(PhysicsScene, BodiesSwitchBetweenKinematicAndDynamic) {
    PhysicsScene scene;
    BodyDesc bd;
    bd.position = {0.f, 10.f, 0.f};
    const BodyId body = scene.addBody(bd);
    ColliderDesc cd = box({}, glm::vec3(1.f), 1);
    cd.body = body;
    scene.addCollider(cd);
    for (int i = 0; i < 10; ++i)
        scene.step(kDt);
    const float y = scene.bodyPosition(body).y;
    EXPECT_LT(y, 9.9f);

    scene.setBodyType(body, BodyType::Kinematic);
    EXPECT_EQ(scene.bodyType(body), BodyType::Kinematic);
    for (int i = 0; i < 10; ++i)
        scene.step(kDt);
    // Exact equality, since a kinematic body must not be moved by gravity or by the speed it had
    // before the switch.
    EXPECT_EQ(scene.bodyPosition(body).y, y);
    scene.setBodyPose(body, {0.f, 20.f, 0.f}, kIdentity);

    scene.setBodyType(body, BodyType::Dynamic);
    for (int i = 0; i < 10; ++i)
        scene.step(kDt);
    // The 55 is 1 + 2 + ... + 10. It also shows that the body starts again from rest: the old fall
    // speed of about 1.6 would have added some 0.27 over these ten steps.
    EXPECT_NEAR(scene.bodyPosition(body).y, 20.f - 9.81f * kDt * kDt * 55.f, 1e-3f);

    scene.setBodyGravity(body, false);
    // Turning gravity off does not stop a body that is already falling, so the velocity is cleared
    // too before checking that it hovers.
    scene.setVelocity(body, {0.f, 0.f, 0.f});
    scene.step(kDt);
    const float held = scene.bodyPosition(body).y;
    scene.step(kDt);
    EXPECT_EQ(scene.bodyPosition(body).y, held);
}

TEST(PhysicsScene, KinematicBodyPushesDynamicOnes) {
    PhysicsScene scene;
    // No gravity, so the ball stays in the paddle's path instead of dropping below it.
    scene.setGravity({0.f, 0.f, 0.f});
    BodyDesc pusher;
    pusher.type = BodyType::Kinematic;
    const BodyId paddle = scene.addBody(pusher);
    ColliderDesc pd = box({}, {0.2f, 2.f, 2.f}, 1);
    pd.body = paddle;
    scene.addCollider(pd);
    BodyDesc bd;
    bd.position = {1.f, 0.f, 0.f};
    const BodyId ball = scene.addBody(bd);
    ColliderDesc cd = sphere({}, 0.5f, 2);
    cd.body = ball;
    scene.addCollider(cd);
    for (int i = 1; i <= 60; ++i) {
        // The pose is set before each step, in small parts of 0.05, so the paddle meets the ball's
        // near side at x = 0.5 instead of jumping past it. It ends at x = 3, with its front at 3.1
        // and the ball's centre at least a radius of 0.5 further.
        scene.setBodyPose(paddle, {0.05f * static_cast<float>(i), 0.f, 0.f}, kIdentity);
        scene.step(kDt);
    }
    EXPECT_GT(scene.bodyPosition(ball).x, 3.5f);  // ahead of the paddle, not through it
}

TEST(PhysicsScene, BodyCollidersFollowAndAreHitOneByOne) {
    PhysicsScene scene;
    BodyDesc bd;
    bd.useGravity = false;
    bd.velocity = {0.f, 0.f, 1.f};
    bd.freezeRotation = true;
    const BodyId body = scene.addBody(bd);
    // Both boxes hang on one body but have user ids and layers of their own, so a hit must name
    // the box and not just the body.
    ColliderDesc left = box({-1.f, 0.f, 0.f}, glm::vec3(0.5f), 1, false, 0);
    left.body = body;
    ColliderDesc right = box({1.f, 0.f, 0.f}, glm::vec3(0.5f), 2, false, 1);
    right.body = body;
    const ColliderId leftId = scene.addCollider(left);
    const ColliderId rightId = scene.addCollider(right);
    for (int i = 0; i < 60; ++i)
        scene.step(kDt);
    // A speed of 1 for 60 steps of 1/60 moves the body by 1 along z, and the boxes with it, while
    // their offsets along x stay.
    EXPECT_NEAR(scene.colliderWorldCentre(rightId).z, 1.f, 1e-4f);
    EXPECT_NEAR(scene.colliderWorldCentre(leftId).x, -1.f, 1e-4f);

    SceneRayHit hit;
    ASSERT_TRUE(scene.raycast({1.f, 5.f, 1.f}, {0.f, -1.f, 0.f}, 10.f, kAllLayers, hit));
    EXPECT_EQ(hit.collider, rightId);
    // From y = 5 down to the top of a box that is 0.5 high: 4.75.
    EXPECT_NEAR(hit.distance, 4.75f, 2e-3f);
    ASSERT_TRUE(scene.raycast({-1.f, 5.f, 1.f}, {0.f, -1.f, 0.f}, 10.f, kAllLayers, hit));
    EXPECT_EQ(hit.collider, leftId);
    // Above the left box with only the right one's layer in the mask. The layer is looked up for
    // the single collider, not for the body they share.
    EXPECT_FALSE(scene.raycast({-1.f, 5.f, 1.f}, {0.f, -1.f, 0.f}, 10.f, 1u << 1, hit));

    // Removing the body leaves its colliders where they were.
    scene.removeBody(body);
    EXPECT_FALSE(scene.colliderBody(rightId).valid());
    // The position was relative to the body until now; once the body is gone it has to be a world
    // position, which is why z reads 1.
    EXPECT_NEAR(scene.colliderPosition(rightId).z, 1.f, 1e-4f);
    scene.step(kDt);
    EXPECT_NEAR(scene.colliderWorldCentre(rightId).z, 1.f, 1e-4f);
}

// --- Handles and bad input --------------------------------------------------------------------

TEST(PhysicsScene, StaleHandlesAndBadDescriptionsAreRefused) {
    PhysicsScene scene;
    const ColliderId first = scene.addCollider(box({}, glm::vec3(1.f), 1));
    scene.removeCollider(first);
    const ColliderId second = scene.addCollider(box({}, glm::vec3(1.f), 2));
    EXPECT_EQ(second.index, first.index);  // slot reused...
    EXPECT_FALSE(scene.isValid(first));    // ...but the old handle stays dead
    // A stale handle must fail here without touching the new collider in the same slot, which the
    // next line confirms.
    EXPECT_FALSE(scene.setColliderEnabled(first, false));
    EXPECT_TRUE(scene.colliderEnabled(second));
    EXPECT_EQ(scene.colliderCount(), 1u);

    ColliderDesc bad = box({}, glm::vec3(1.f), 3);
    bad.layer = 32;
    // An invalid handle is how a refusal is reported, so callers have to check what addCollider
    // returns.
    EXPECT_FALSE(scene.addCollider(bad).valid());
    EXPECT_FALSE(scene.addCollider(box({}, {1.f, -1.f, 1.f}, 3)).valid());
    EXPECT_FALSE(scene.addCollider(sphere({}, std::nanf(""), 3)).valid());
    ColliderDesc orphan = box({}, glm::vec3(1.f), 3);
    // No body was ever added to this scene, so the handle names nothing. The collider is refused
    // and not quietly made a free one.
    orphan.body = BodyId{7, 0};
    EXPECT_FALSE(scene.addCollider(orphan).valid());
    EXPECT_FALSE(scene.setColliderLayer(second, -1));
    // A move with an invalid handle is harmless and reports no movement.
    EXPECT_EQ(scene.moveCharacter(ColliderId{}, {1.f, 0.f, 0.f}).moved, glm::vec3(0.f));
}

TEST(PhysicsScene, ShapeChangesKeepOverlapsGoing) {
    PhysicsScene scene;
    const ColliderId zone = scene.addCollider(box({}, glm::vec3(2.f), 1, true));
    // The sphere covers x from 1.2 to 1.8: beyond the first box at 1, inside the larger one that
    // reaches 1.5.
    scene.addCollider(sphere({1.5f, 0.f, 0.f}, 0.3f, 2));
    EXPECT_THAT(stepEvents(scene), IsEmpty());
    scene.setColliderShape(zone, ColliderShape::box(glm::vec3(3.f)));
    EXPECT_THAT(stepEvents(scene), ElementsAre("enter 1 2"));
    // The new sphere also reaches 1.5, so the overlap goes on. Swapping the shape must not restart
    // the pair with an exit or another entry.
    scene.setColliderShape(zone, ColliderShape::sphere(1.5f));
    EXPECT_THAT(stepEvents(scene), IsEmpty());
    // Moved back by 1, the zone reaches only x = 0.5 and loses the sphere.
    scene.setColliderCentre(zone, {-1.f, 0.f, 0.f});
    EXPECT_THAT(stepEvents(scene), ElementsAre("exit 1 2"));
    scene.setColliderTrigger(zone, false);
    // Back where the two overlap, so the silence that follows is due to the missing trigger and
    // not to distance.
    scene.setColliderCentre(zone, {0.f, 0.f, 0.f});
    EXPECT_THAT(stepEvents(scene), IsEmpty());  // two solids: no events
}

}  // namespace
}  // namespace engine
