/*
 * Walks a player through a small physics scene and checks his movement, footstep sound and the
 * turning of his body. PlayerRig wires the joystick, puts him on a floor and lets him settle, and
 * the tests then hold keys that drive the stick and compare positions over a known number of
 * frames. Movement goes through the character mover on the player, while the turn is applied to
 * the Cocoon child, so the two are measured on different objects.
 */
#include "player/Controller3DExample.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/services/AppServices.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

// A floor, the main camera, the movement joystick (driven by its keys here) and the player:
// capsule mover, walking sound and the "Cocoon" body that turns.
struct PlayerRig {
    GameWorld world;
    PhysicsSystem& physics = world.system<PhysicsSystem>();
    Input& input = world.system<UiSystem>().input();
    SceneObject& floor = world.createObject("Floor");
    SceneObject& cameraObject = world.createObject("Main Camera");
    Joystick& stick = world.createObject("Joystick").addComponent<Joystick>();
    SceneObject& player = world.createObject("Player");
    CharacterMover& mover = player.addComponent<CharacterMover>();
    AudioSource& steps = player.addComponent<AudioSource>();
    SceneObject& cocoon = player.createChild("Cocoon");
    Controller3DExample& controller = player.addComponent<Controller3DExample>();

    PlayerRig() {
        BoxCollider& ground = floor.addComponent<BoxCollider>();
        ground.setSize({100, 1, 100});
        // The box is 1 thick and centred on its object, so its top lies at y = 0.
        floor.transform().setPosition({0, -0.5f, 0});
        cameraObject.setTag("MainCamera");
        cameraObject.addComponent<Camera>();
        player.setTag("Player");
        player.transform().setPosition({0, 0.95f, 0});
        // Starts silent, so a test that finds the sound enabled knows the controller switched it
        // on.
        steps.setEnabled(false);
        // Has to be wired before the frames below run, since the controller reads the stick while
        // it is active.
        controller.MovementJoystick = &stick;
        // Settle on the floor.
        world.runFrames(10);
    }
    Vec3 position() const { return player.transform().position(); }
    void hold(Key k) { input.keyDown(k); }
    void release(Key k) { input.keyUp(k); }
    float cocoonYaw() const { return cocoon.transform().eulerAngles().y; }
};

TEST(Controller3DExample, StartFindsItsPartsAndAsksForSixtyFramesASecond) {
    PlayerRig rig;
    EXPECT_EQ(rig.controller.characterController(), &rig.mover);
    EXPECT_EQ(rig.controller.playerTransform(), &rig.cocoon.transform());
    EXPECT_EQ(rig.world.system<AppServices>().targetFrameRate(), 60);
    EXPECT_TRUE(rig.mover.isGrounded());
}

TEST(Controller3DExample, WalksAtItsSpeedAlongTheStickTurnedByTheCamera) {
    struct Case {
        float speed;
        bool stepsHeard;
    };
    // At speed 0 the stick is still held but no steps are heard, so the sound depends on the speed
    // as well as on the stick.
    const Case cases[] = {{0, false}, {3, true}, {9, true}};
    for (const Case& c : cases) {
        PlayerRig rig;
        // The camera looks along +x and down; the stick's forward is +x on the ground.
        rig.cameraObject.transform().setEulerAngles({30, 90, 0});
        rig.controller.movementSpeed = c.speed;
        rig.hold(Key::W);
        // This frame is left out of the measurement, so the key is already in effect for all 30
        // measured frames. At speed 3 they cover 3 * 30 / 60 = 1.5 units.
        rig.world.step();
        const Vec3 from = rig.position();
        rig.world.runFrames(30);
        const Vec3 moved = rig.position() - from;
        EXPECT_NEAR(moved.x, c.speed * 30 * kDt, 1e-3f) << "speed " << c.speed;
        EXPECT_NEAR(moved.z, 0, 1e-3f) << "speed " << c.speed;
        EXPECT_NEAR(moved.y, 0, 1e-3f) << "speed " << c.speed << ": stays on the floor";
        // vel holds the move of one frame, not a speed per second: 3 units a second gives 0.05.
        EXPECT_NEAR(rig.controller.vel.x, c.speed * kDt, 1e-5f);
        EXPECT_FLOAT_EQ(rig.controller.vel.y, -9.8f * kDt) << "a constant fall, not a growing one";
        EXPECT_EQ(rig.steps.enabled(), c.stepsHeard) << "speed " << c.speed;
        rig.release(Key::W);
        rig.world.step();
        EXPECT_FALSE(rig.steps.enabled()) << "speed " << c.speed << ": stick released";
    }
}

TEST(Controller3DExample, SprintRunsAlongTheCameraForwardWhateverTheStick) {
    PlayerRig rig;
    // The pitch of 20 checks that the forward is flattened and brought back to full length.
    // Otherwise the 3 units expected below would shrink to about 2.82.
    rig.cameraObject.transform().setEulerAngles({20, 90, 0});
    rig.controller.movementSpeed = 3;
    rig.controller.isSprint = true;
    rig.hold(Key::A);
    rig.world.step();
    const Vec3 from = rig.position();
    rig.world.runFrames(20);
    // Sprinting overwrites the public speed field: it was set to 3 and now reads 9.
    EXPECT_FLOAT_EQ(rig.controller.movementSpeed, 9);
    const Vec3 moved = rig.position() - from;
    EXPECT_NEAR(moved.x, 9 * 20 * kDt, 1e-3f);
    EXPECT_NEAR(moved.z, 0, 1e-3f);
    EXPECT_TRUE(rig.steps.enabled());
}

TEST(Controller3DExample, InactivePlayerStandsStill) {
    PlayerRig rig;
    rig.controller.isActive = false;
    // In mid-air, so that a fall would show as well as a walk.
    rig.player.transform().setPosition({0, 3, 0});
    rig.hold(Key::W);
    rig.world.runFrames(30);
    EXPECT_EQ(rig.position(), Vec3(0, 3, 0)) << "no walk and no fall";
    EXPECT_FALSE(rig.steps.enabled());
}

TEST(Controller3DExample, SlidesAlongAWallInsteadOfStopping) {
    PlayerRig rig;
    // A wall whose face is the plane x = 1; the stick pushes diagonally into it.
    SceneObject& wall = rig.world.createObject("Wall");
    wall.addComponent<BoxCollider>().setSize({1, 3, 40});
    wall.transform().setPosition({1.5f, 1.5f, 0});
    rig.controller.movementSpeed = 3;
    rig.hold(Key::W);
    rig.hold(Key::D);
    rig.world.runFrames(120);
    const Vec3 p = rig.position();
    // The player's centre stops one radius short of the wall face. The two checks bracket that
    // point, so neither sinking into the wall nor stopping early passes.
    EXPECT_LE(p.x, 1 - rig.mover.radius + 0.02f) << "went into the wall";
    EXPECT_GT(p.x, 1 - rig.mover.radius - 0.05f) << "never reached the wall";
    // Two seconds at 3 units along the diagonal is 4.24 units along z when free; sliding keeps
    // most of it.
    EXPECT_GT(p.z, 3.0f);
}

TEST(Controller3DExample, CocoonTurnsWhileTheStickIsHeldAndStopsAtOnceOnRelease) {
    PlayerRig rig;
    rig.hold(Key::D);  // towards +x: a yaw of 90
    float last = rig.cocoonYaw();
    for (int i = 0; i < 10; ++i) {
        rig.world.step();
        const float yaw = rig.cocoonYaw();
        EXPECT_GT(yaw, last) << "frame " << i;
        // The turn is eased: it gets closer to 90 in each of the ten frames without reaching it.
        EXPECT_LT(yaw, 90) << "frame " << i;
        last = yaw;
    }
    rig.release(Key::D);
    rig.world.step();
    // Compared exactly afterwards, so even a tiny leftover turn after the release would fail.
    const Quat held = rig.cocoon.transform().rotation();
    rig.world.runFrames(10);
    EXPECT_EQ(rig.cocoon.transform().rotation(), held);
}

TEST(Controller3DExample, FaceDirectionTurnsFrameByFrameUntilCloseEnough) {
    PlayerRig rig;
    rig.controller.isActive = false;  // only the turn moves Cocoon
    // Straight behind the starting forward of +z, which makes it the longest turn possible.
    const Vec3 direction{0, 0, -1};
    rig.controller.FaceDirection(direction);
    const float first = rig.cocoonYaw();
    EXPECT_GT(std::fabs(deltaAngle(0, first)), 0) << "the first step is made at once";
    int frames = 0;
    auto off = [&] {
        // The squared distance between two unit vectors is 2 - 2cos(angle). It starts at 4 for
        // opposite directions, and 0.2 means cos = 0.9, about 26 degrees off. The turn therefore
        // ends near the direction, not exactly on it.
        const Vec3 d = direction - rig.cocoon.transform().forward();
        return glm::dot(d, d);
    };
    // The frame cap turns a turn that never ends into a failed check instead of a hang.
    while (off() > 0.2f && frames < 600) {
        rig.world.step();
        ++frames;
    }
    EXPECT_LT(frames, 600) << "never faced the direction";
    // One more frame lets the controller notice that it is close enough before the final rotation
    // is recorded.
    rig.world.step();
    const Quat done = rig.cocoon.transform().rotation();
    rig.world.runFrames(30);
    EXPECT_EQ(rig.cocoon.transform().rotation(), done) << "the turn ends once close enough";

    rig.controller.FaceDirection(Vec3(0));
    rig.world.runFrames(5);
    EXPECT_EQ(rig.cocoon.transform().rotation(), done) << "a zero direction turns nothing";
}

}  // namespace
