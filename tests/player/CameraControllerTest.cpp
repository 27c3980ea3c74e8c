/*
 * Checks how held keys turn into the velocity of a free camera's rigid body. One table gives key
 * sets with the expected velocity, and a single loop builds a fresh world for each row, holds its
 * keys, steps once and reads the body back, so no held key or speed carries over between rows.
 */
#include "player/CameraController.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystem.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

TEST(CameraController, KeysSlideItAndTheFireAxesFlyItAlongItsForward) {
    struct Case {
        const char* name;
        std::initializer_list<Key> keys;
        Vec3 velocity;
    };
    // Turned to look along +x; moveSpeed 2, zoomSpeed 5.
    const Case cases[] = {
        {"still", {}, {0, 0, 0}},
        {"right and forward keys", {Key::D, Key::W}, {2, 0, 2}},
        {"left", {Key::Left}, {-2, 0, 0}},
        {"Fire1 flies forward", {Key::Control, Key::S}, {5, 0, 0}},
        {"Fire2 flies backward", {Key::Alt}, {-5, 0, 0}},
        {"Fire1 wins over Fire2", {Key::Control, Key::Alt}, {5, 0, 0}},
    };
    for (const Case& c : cases) {
        GameWorld world;
        world.system<PhysicsSystem>();
        Input& input = world.system<UiSystem>().input();
        SceneObject& cam = world.createObject("FreeCamera");
        // A yaw of 90 degrees puts the camera's forward on world +x, which tells the two kinds of
        // motion apart: Fire1 gives 5 along x, while W still gives 2 along world z.
        cam.transform().setEulerAngles({0, 90, 0});
        cam.addComponent<SphereCollider>();
        RigidBody& body = cam.addComponent<RigidBody>();
        // Gravity would add a downward speed to the y that the rows expect to be 0.
        body.setUseGravity(false);
        CameraController& controller = cam.addComponent<CameraController>();
        controller.moveSpeed = 2;
        controller.zoomSpeed = 5;
        for (Key k : c.keys)
            input.keyDown(k);
        world.step(0.02f);
        const Vec3 v = body.velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-4f) << c.name;
        EXPECT_NEAR(v.y, c.velocity.y, 1e-4f) << c.name;
        EXPECT_NEAR(v.z, c.velocity.z, 1e-4f) << c.name;
    }
}

}  // namespace
