/*
 * Moves a simulated finger over a look area and checks how the camera's parent turns. LookRig
 * builds the scene and runs the first frame; after that touch, drag and lift each send an input
 * event and step the world, so the tests can count frames and predict the angle as speed times
 * axis times frame time. The later tests cover the pitch limits, where angles are read in the 0 to
 * 360 range.
 */
#include "player/CameraFollowExample.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/services/SettingsService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// The expected angles are degrees per second times this value, so it has to match the frame length
// of a plain step().
constexpr float kDt = 1.0f / 60;
const Vec2 kTouch{900, 300};

// The look area on the right half of a 1280 x 720 canvas, and the player's camera pivot with
// the camera under it. A finger moving 10 units a frame reads a full axis.
struct LookRig {
    // Members are built in declaration order and the initialisers below use the world, so it has
    // to stay first.
    GameWorld world;
    Input& input = world.system<UiSystem>().input();
    SceneObject& canvas = world.createObject("Canvas");
    LookArea* look = nullptr;
    SceneObject& pivot = world.createObject("PlayerCam");
    SceneObject& camera = pivot.createChild("Camera");
    CameraFollowExample& follow = camera.addComponent<CameraFollowExample>();
    Vec2 finger = kTouch;

    LookRig() {
        canvas.addComponent<Canvas>();
        canvas.addComponent<RectTransform>();
        SceneObject& area = canvas.createChild("Look");
        RectTransform& rt = area.addComponent<RectTransform>();
        rt.setAnchors(Vec2(0), Vec2(0));
        rt.setAnchoredPosition({960, 360});
        rt.setSizeDelta({640, 720});
        look = &area.addComponent<LookArea>();
        // Ten units in one frame is 600 units a second. A drag of 0.5 moves the finger 5 units a
        // frame and so reads half an axis.
        look->fullAxisSpeed = 10 / kDt;
        follow.RotateJoystick = look;
        world.step();  // start registers the finger handlers
    }
    void touch() {
        input.touchDown(0, finger);
        world.step();
    }
    /// One frame of the finger moving by `axes` (each -1..1 of a full axis).
    void drag(Vec2 axes, int frames = 1) {
        // The axis comes from the finger's speed, so the finger has to travel again in each frame
        // to hold a steady reading.
        for (int i = 0; i < frames; ++i) {
            finger += axes * 10.0f;
            input.touchMove(0, finger);
            world.step();
        }
    }
    void lift() {
        input.touchUp(0, finger);
        world.step();
    }
    float pitch() const { return pivot.transform().localEulerAngles().x; }
    float yaw() const { return pivot.transform().localEulerAngles().y; }
};

// Euler angles read back as 0 to 360, so looking up by 40 degrees shows as 320. That splits the
// allowed span in two: 39 and 330 pass, 45 and 300 fail. The small slack absorbs rounding at the
// limits.
bool withinLookLimits(float pitch) {
    return (pitch >= 0 && pitch <= 40 + 1e-3f) || (pitch >= 320 - 1e-3f && pitch < 360);
}

TEST(CameraFollowExample, FingerEventsOfTheLookAreaSetFingerDown) {
    LookRig rig;
    EXPECT_FALSE(rig.follow.isFingerDown);
    rig.touch();
    EXPECT_TRUE(rig.follow.isFingerDown);
    rig.lift();
    EXPECT_FALSE(rig.follow.isFingerDown);
}

TEST(CameraFollowExample, DragTurnsTheParentAtTheConfiguredSpeeds) {
    struct Case {
        const char* name;
        float horizontalSpeed;
        float verticalSpeed;
        Vec2 axes;
        float yawPerFrame;
        float pitchPerFrame;  // positive looks down
        float sensitivity = 1;
        bool invert = false;
    };
    // Horizontal speed is in degrees per second, while a vertical speed of 1 means 150 degrees per
    // second. With sensitivity 2 and axes of 0.5 and 0.25, the yaw is 0.5 * 100 * 2 = 100 and the
    // pitch 0.25 * 150 * 2 = 75 degrees per second.
    const Case cases[] = {
        {"defaults, right", 100, 1, {1, 0}, 100 * kDt, 0},
        {"defaults, up looks up", 100, 1, {0, 1}, 0, -150 * kDt},
        {"defaults, half down", 100, 1, {0, -0.5f}, 0, 75 * kDt},
        {"released by a tutorial", 500, 1, {0.5f, 0}, 250 * kDt, 0},
        {"frozen", 0, 0, {1, 1}, 0, 0},
        {"the player's sensitivity 2", 100, 1, {0.5f, 0.25f}, 100 * kDt, -75 * kDt, 2},
        {"inverted, up looks down", 100, 1, {0, 0.5f}, 0, 75 * kDt, 1, true},
        {"inverted and slow", 100, 1, {1, -1}, 50 * kDt, -75 * kDt, 0.5f, true},
    };
    for (const Case& c : cases) {
        LookRig rig;
        PlayerSettings settings;
        settings.lookSensitivity = c.sensitivity;
        settings.invertLook = c.invert;
        rig.world.system<SettingsService>().change(settings);
        rig.follow.HorizontalRotationSpeed = c.horizontalSpeed;
        rig.follow.VerticalRotationSpeed = c.verticalSpeed;
        rig.touch();
        // Four frames at full vertical axis turn 10 degrees, well short of the 40 degree limit, so
        // the clamp can't distort these results.
        rig.drag(c.axes, 4);
        // deltaAngle gives a signed turn, so a pitch read as 350 compares as -10.
        EXPECT_NEAR(deltaAngle(0, rig.yaw()), 4 * c.yawPerFrame, 1e-3f) << c.name;
        EXPECT_NEAR(deltaAngle(0, rig.pitch()), 4 * c.pitchPerFrame, 1e-3f) << c.name;
        EXPECT_EQ(rig.camera.transform().localRotation(), Quat(1, 0, 0, 0))
            << c.name << ": the parent turns, not the camera";
    }
}

TEST(CameraFollowExample, NothingTurnsWithoutAFingerOrALookArea) {
    LookRig rig;
    rig.follow.isFingerDown = false;
    rig.world.runFrames(5);
    EXPECT_EQ(rig.pivot.transform().rotation(), Quat(1, 0, 0, 0));

    LookRig unset;
    // Cleared after the rig's first frame, with the flag raised by hand, so the missing look area
    // alone has to keep the pivot still.
    unset.follow.RotateJoystick = nullptr;
    unset.follow.isFingerDown = true;
    unset.touch();
    unset.drag({1, 1}, 3);
    EXPECT_EQ(unset.pivot.transform().rotation(), Quat(1, 0, 0, 0));
}

TEST(CameraFollowExample, PitchStaysWithinFortyDegreesEachWay) {
    struct Case {
        const char* name;
        float drag;
        float limit;
    };
    const Case cases[] = {{"dragging up", 1, 320}, {"dragging down", -1, 40}};
    for (const Case& c : cases) {
        LookRig rig;
        rig.touch();
        // At 2.5 degrees a frame the limit is reached after 16 frames; the other 24 keep pushing
        // against it while the yaw goes on to 20 degrees.
        for (int i = 0; i < 40; ++i) {
            rig.drag({0.3f, c.drag});
            ASSERT_TRUE(withinLookLimits(rig.pitch()))
                << c.name << ", frame " << i << ": " << rig.pitch();
        }
        EXPECT_NEAR(rig.pitch(), c.limit, 1e-3f) << c.name;
        EXPECT_NEAR(rig.pivot.transform().localEulerAngles().z, 0, 1e-3f) << c.name << ": no roll";
        EXPECT_NEAR(deltaAngle(0, rig.yaw()), 40 * 0.3f * 100 * kDt, 1e-2f)
            << c.name << ": the clamp keeps the yaw";
    }
}

TEST(CameraFollowExample, ADragPastTheLimitIsClampedInTheSameFrame) {
    struct Case {
        float startPitch;
        float drag;
        float expected;
    };
    // One frame turns 2.5 degrees: 39 would become 41.5 and is held at 40, 321 would become 318.5
    // and is held at 320. The last two rows stay inside the limits and move by the full step.
    const Case cases[] = {{39, -1, 40}, {321, 1, 320}, {0, -1, 2.5f}, {10, 1, 7.5f}};
    for (const Case& c : cases) {
        LookRig rig;
        rig.pivot.transform().setLocalEulerAngles({c.startPitch, 0, 0});
        rig.touch();
        rig.drag({0, c.drag});
        EXPECT_NEAR(rig.pitch(), c.expected, 1e-3f) << "from " << c.startPitch;
    }
}

}  // namespace
