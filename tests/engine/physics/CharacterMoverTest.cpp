/*
 * Drives a mover through a stepped World and checks where it ends up, what it reports and which
 * trigger entries reach its object. The fixture lays a floor with its top at y = 0 and empties the
 * journal, which the tests share. A move takes effect at once for the transform and for queries,
 * while trigger entries need a world step, so tests of entries step after moving.
 */
#include "engine/physics/CharacterMover.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/FrameSystems.h"
#include "support/Journal.h"

using namespace engine;

namespace {

Journal journal;

class Listener : public Component {
public:
    void onTriggerEnter(Collider& other) override {
        journal.add(object().name() + " enter " + other.object().name());
    }
};

struct Fixture {
    // Must be built before the constructor body runs, since that body already creates the floor in
    // it.
    World world{frameSystems()};
    Fixture() {
        journal.clear();
        SceneObject& floor = world.createObject("Floor");
        floor.transform().setPosition(Vec3(0, -0.5f, 0));
        floor.addComponent<BoxCollider>().size = Vec3(40, 1, 40);
    }
    SceneObject& wall(Vec3 position, Vec3 size) {
        SceneObject& o = world.createObject("Wall");
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>().size = size;
        return o;
    }
    // A capsule of radius 0.3 and height 1.8 with its feet at the object's origin.
    CharacterMover& player(Vec3 feet) {
        SceneObject& o = world.createObject("Player");
        o.transform().setPosition(feet);
        auto& m = o.addComponent<CharacterMover>();
        m.setCenter(Vec3(0, 0.9f, 0));
        return m;
    }
};

TEST(CharacterMover, SlidesAlongAWallMetAtAnAngle) {
    Fixture f;
    f.wall(Vec3(0, 1, 2), Vec3(20, 2, 1));  // face at z = 1.5
    // Each move is about 0.087 along x and 0.05 along z. Unblocked, 40 of them would reach z =
    // 2.0, well past the face, while x gets to about 3.46, still on the wall that ends at x = 10.
    CharacterMover& m = f.player(Vec3(0, 0.01f, 0));
    // 30 degrees off the wall's face, 4 m long: the wall stops z, x keeps going.
    const Vec3 step = Vec3(std::cos(glm::radians(30.0f)), 0, std::sin(glm::radians(30.0f))) * 0.1f;
    for (int i = 0; i < 40; ++i) {
        // The small downward part keeps the capsule pressed to the floor, which the grounded check
        // after the loop relies on.
        m.move(step + Vec3(0, -0.05f, 0));
        f.world.step();
    }
    const Vec3 p = m.transform().position();
    EXPECT_NEAR(p.z, 1.5f - 0.3f, 0.03f) << "against the face, a radius and a skin away";
    EXPECT_GT(p.x, 0.9f * 40 * step.x) << "the part along the wall was kept";
    EXPECT_NEAR(p.y, 0, 0.03f) << "on the floor";
    EXPECT_TRUE(m.isGrounded());
}

TEST(CharacterMover, VelocityIsTheLastMoveOverItsFrameTime) {
    Fixture f;
    CharacterMover& m = f.player(Vec3(0, 0.005f, 0));
    f.world.step();
    // A small probe just beyond where the capsule's side will be.
    PhysicsSystem& physics = f.world.system<PhysicsSystem>();
    std::vector<Collider*> touching;
    // The probe covers x from 0.34 to 0.38. The capsule's side is at 0.3 before the move and at
    // 0.35 after it, so only the moved pose touches.
    physics.overlapSphere(Vec3(0.36f, 1, 0), 0.02f, touching);
    EXPECT_TRUE(touching.empty());
    m.move(Vec3(0.05f, 0, 0));
    const float dt = f.world.time().deltaTime();
    EXPECT_NEAR(glm::distance(m.velocity(), Vec3(0.05f / dt, 0, 0)), 0, 1e-3f);
    EXPECT_NEAR(m.transform().position().x, 0.05f, 1e-5f) << "the transform moved at once";
    physics.overlapSphere(Vec3(0.36f, 1, 0), 0.02f, touching);
    ASSERT_EQ(touching.size(), 1u) << "queries see the new pose at once";
    EXPECT_EQ(touching[0], &m);
}

TEST(CharacterMover, CarriesItsChildCollidersAndTriggersSeeIt) {
    Fixture f;
    SceneObject& volume = f.world.createObject("Volume");
    volume.transform().setPosition(Vec3(2, 1, 0));
    auto& v = volume.addComponent<BoxCollider>();
    v.setTrigger(true);
    volume.addComponent<Listener>();
    CharacterMover& m = f.player(Vec3(0, 0.005f, 0));
    // A solid camera collider at head height: it belongs to the mover and never blocks it.
    SceneObject& head = f.world.createObject("Head", &m.object());
    head.transform().setLocalPosition(Vec3(0, 1.6f, 0.2f));
    // The sphere pokes out of the capsule's top and overlaps it, so it would hinder the walk if
    // the mover swept against its own children.
    head.addComponent<SphereCollider>().radius = 0.15f;
    head.addComponent<Listener>();
    m.object().addComponent<Listener>();
    f.world.step();
    // Twenty moves of 0.1 end at the volume's centre, which is what the position check below
    // expects.
    for (int i = 0; i < 20; ++i) {
        m.move(Vec3(0.1f, 0, 0));
        f.world.step();
    }
    EXPECT_NEAR(m.transform().position().x, 2, 1e-4f);
    EXPECT_EQ(head.getComponent<SphereCollider>()->bodyObject(), &m.object());
    EXPECT_EQ(journal.count("Volume enter Player"), 1);
    EXPECT_EQ(journal.count("Volume enter Head"), 1);
    // The head's collider has the player as its body object, so its entry is told to the player's
    // listener too: one plus one.
    EXPECT_EQ(journal.count("Player enter Volume"), 2) << "its own and its head's entry";
}

TEST(CharacterMover, DoesNothingWhileDisabled) {
    Fixture f;
    CharacterMover& m = f.player(Vec3(0, 0.005f, 0));
    m.setEnabled(false);
    m.move(Vec3(1, 0, 0));
    EXPECT_EQ(m.transform().position().x, 0);
    EXPECT_EQ(m.velocity(), Vec3(0));
}

}  // namespace
