/*
 * Loads physics components from scene text and checks both directions: good values arrive in the
 * fields, bad ones become load errors that name the field. The component types must be in the
 * world's registry before a loader reads text that mentions them. A built scene is then adopted by
 * the world, and the next step reports overlaps that were there from the start.
 */
#include "engine/physics/PhysicsComponents.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/FrameSystems.h"
#include "support/Journal.h"
#include "support/LoadError.h"

using namespace engine;

namespace {

// Shared by the listener and the test, so the test clears it before it builds anything.
Journal journal;

// Writes down who heard of which entry. Put on the trigger and on the solid object, it shows that
// both sides are told.
class EntryLog : public Component {
public:
    void onTriggerEnter(Collider& other) override {
        journal.add(object().name() + " enter " + other.object().name());
    }
};

TEST(PhysicsComponents, LoadFromSceneFilesWithEntriesForWhatOverlapsAtLoad) {
    journal.clear();
    World world{frameSystems()};
    registerPhysicsComponents(world.registry());
    // The name must match the "type" used in the scene text below.
    world.registry().add<EntryLog>("TestEntryLog");
    SceneLoader loader(world);
    // Only Volume and Chair overlap: the volume spans x from -1 to 1 and y from 0 to 2, and the
    // chair's sphere sits within it. Door, Crate and Player stand at x = 5, 8 and -5, clear of it,
    // so they add no journal lines.
    auto built = loader.buildSceneFromText(R"({ "objects": [
        { "name": "Volume", "position": [0, 1, 0], "components": [
            { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true, "layer": 3 },
            { "type": "TestEntryLog" } ] },
        { "name": "Chair", "position": [0.5, 0.5, 0], "components": [
            { "type": "SphereCollider", "radius": 0.4, "center": [0, 0.1, 0] },
            { "type": "TestEntryLog" } ] },
        { "name": "Door", "position": [5, 1, 0], "components": [
            { "type": "CapsuleCollider", "radius": 0.2, "height": 1.5, "navBlocking": false } ] },
        { "name": "Crate", "position": [8, 1, 0], "components": [
            { "type": "RigidBody", "mass": 3, "isKinematic": true, "useGravity": false,
              "freezeRotation": true },
            { "type": "BoxCollider" } ] },
        { "name": "Player", "position": [-5, 0, 0], "components": [
            { "type": "CharacterMover", "radius": 0.25, "height": 1.6, "stepOffset": 0.2,
              "slopeLimit": 40, "skinWidth": 0.02, "center": [0, 0.8, 0] } ] } ] })",
                                           "physics.json");
    // Stops the test here on failure, because the lookups below dereference what they find.
    ASSERT_TRUE(built.ok()) << built.error;
    loader.adopt(std::move(built));

    auto* volume = world.find("Volume")->getComponent<BoxCollider>();
    EXPECT_EQ(volume->size, Vec3(2));
    EXPECT_TRUE(volume->isTrigger);
    EXPECT_EQ(volume->layer, 3);
    auto* chair = world.find("Chair")->getComponent<SphereCollider>();
    EXPECT_FLOAT_EQ(chair->radius, 0.4f);
    // The collider's centre is added to the object's position: 0.5 + 0.1 gives y = 0.6.
    EXPECT_NEAR(glm::distance(chair->worldCenter(), Vec3(0.5f, 0.6f, 0)), 0, 1e-6f);
    auto* door = world.find("Door")->getComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(door->height, 1.5f);
    EXPECT_FALSE(door->navBlocking);
    auto* crate = world.find("Crate")->getComponent<RigidBody>();
    EXPECT_FLOAT_EQ(crate->mass, 3);
    EXPECT_TRUE(crate->isKinematic && !crate->useGravity && crate->freezeRotation);
    auto* player = world.find("Player")->getComponent<CharacterMover>();
    EXPECT_FLOAT_EQ(player->slopeLimit, 40);
    EXPECT_FLOAT_EQ(player->skinWidth, 0.02f);
    // The player has no RigidBody, yet a mover must not count as static.
    EXPECT_FALSE(player->isStatic());

    // A fixed frame time keeps the step independent of how long the load took.
    world.time().setFixedFrameTime(0.02f);
    world.step();
    // The comparison is exact, so it also holds the order, the trigger's object before the other
    // one, and rules out a second report.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"Volume enter Chair", "Chair enter Volume"}));
}

TEST(PhysicsComponents, BadValuesAreLoadErrors) {
    struct Case {
        const char* component;
        const char* message;
    };
    // Layers run from 0 to 31, so 32 is the first bad one. The huge numbers still fit a float
    // (3e38 is just below its maximum), so a check for finite values would let them through; the
    // limit of 100000 is what refuses them.
    const Case cases[] = {
        {R"("type": "BoxCollider", "layer": 32)", "layer"},
        {R"("type": "BoxCollider", "size": [1, 0, 1])", "size"},
        {R"("type": "SphereCollider", "radius": -1)", "radius"},
        {R"("type": "CapsuleCollider", "height": 0)", "height"},
        {R"("type": "RigidBody", "mass": 0)", "mass"},
        {R"("type": "CharacterMover", "slopeLimit": 120)", "slopeLimit"},
        {R"("type": "BoxCollider", "isTrigger": 3)", "isTrigger"},
        {R"("type": "BoxCollider", "center": [1e30, 0, 0])", "'center'): must be within ±100000"},
        {R"("type": "BoxCollider", "size": [1, 1e30, 1])", "'size'): must be at most 100000"},
        {R"("type": "SphereCollider", "radius": 3e38)", "'radius'): must be at most 100000"},
        {R"("type": "CapsuleCollider", "height": 1e6)", "'height'): must be at most 100000"},
    };
    for (const Case& c : cases)
        expectLoadError(c.component, c.message, loadComponentWith(registerPhysicsComponents));
}

}  // namespace
