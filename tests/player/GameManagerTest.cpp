/*
 * Tests the hide button's logic: one press glides the camera holder to a reported hiding place and
 * freezes the player, the next glides it back and returns the controls. The Hiding fixture starts
 * the scene and reports a place first; HidePlayer then switches flags, sounds and panels at once,
 * while the holder moves over the following frames until ActionCompleted is true again. Other
 * tests cover presses during a glide, the neighbour's scans, stopped time, the direct state switch
 * and the door keys.
 */
#include "player/GameManager.h"

#include <gtest/gtest.h>

#include "player/GameplayScene.h"

using namespace engine;
using gameplay::GameplayScene;

namespace {

class Hiding : public ::testing::Test {
protected:
    void SetUp() override {
        scene.world.step();
        // Despite its name, GetPosition takes a place in: it stores the target for the next glide
        // to a hiding place.
        scene.manager.GetPosition(hidingPlace);
    }

    // One frame of the glide towards `goal` at `rate` times the frame time, as it should be.
    static Vec3 glideStep(Vec3 from, Vec3 goal, float rate, float dt) {
        // Each frame covers a fraction of what is left: at rate 2 and 60 frames a second, 1/30 of
        // the remaining distance. The cap at 1 makes a very long frame land on the goal instead of
        // overshooting it.
        return glm::mix(from, goal, std::min(1.0f, rate * dt));
    }

    void expectGlide(Vec3 goal, float rate, int frames) {
        const float dt = scene.world.time().fixedFrameTime();
        for (int i = 0; i < frames; ++i) {
            // Worked out from the holder's real position before each step, so small rounding
            // errors don't add up over the frames.
            const Vec3 expected = glideStep(holder().position(), goal, rate, dt);
            scene.world.step();
            EXPECT_NEAR(glm::distance(holder().position(), expected), 0, 1e-4) << "frame " << i;
        }
    }

    Transform& holder() { return scene.camHolder.transform(); }

    GameplayScene scene;
    GameManager& manager = scene.manager;
    const Vec3 hidingPlace{6, 1, 4};
};

TEST_F(Hiding, GlidesInAtFactorTwoAndFreezesThePlayer) {
    const Vec3 start = holder().position();
    // No frame runs between this call and the checks below, so they cover what changes at once.
    // The ActionCompleted flag is false from here until the holder arrives.
    manager.HidePlayer();
    EXPECT_TRUE(AlertComponent::hidePlayer);
    EXPECT_FALSE(manager.ActionCompleted);
    EXPECT_TRUE(manager.clicked);
    EXPECT_EQ(manager.previousPosition, start);
    EXPECT_EQ(scene.mover.movementSpeed, 0);
    EXPECT_FALSE(scene.camSphere.enabled());
    EXPECT_FALSE(scene.joystick.activeSelf());
    EXPECT_TRUE(scene.hideMode.activeSelf());
    EXPECT_TRUE(scene.hudAudio.enabled());
    EXPECT_EQ(scene.bobbing.speed(), 0);
    EXPECT_FLOAT_EQ(scene.bgSound.volume(), 0.5f);
    EXPECT_EQ(scene.hideText.text, "Enemy is around so be careful");
    EXPECT_EQ(scene.hideBtn.sprite, scene.unHideSprite);
    EXPECT_TRUE(scene.world.log().contains("Player Has been in hide state"));

    // Ten frames leave about 71 percent of the way, so the comparison stays clear of the final
    // step, which jumps to the goal.
    expectGlide(hidingPlace, 2, 10);
    scene.finishGlide();
    EXPECT_TRUE(manager.ActionCompleted);
    EXPECT_EQ(holder().position(), hidingPlace) << "the last step lands exactly";
    EXPECT_EQ(scene.mover.movementSpeed, 0) << "still frozen while hidden";
}

TEST_F(Hiding, GlidesOutAtFactorOneAndGivesTheControlsBack) {
    manager.HidePlayer();
    scene.finishGlide();
    // The player's body moved while he hid; the holder still ends on his shoulders.
    scene.player.transform().setPosition({1, 0, -1});
    // The glide out heads for this stored world position, yet the holder must end at its local (0,
    // 2, 0), above wherever the player now is.
    const Vec3 back = manager.previousPosition;
    manager.HidePlayer();
    EXPECT_FALSE(AlertComponent::hidePlayer);
    EXPECT_TRUE(scene.breathing.enabled());
    EXPECT_FALSE(scene.hudAudio.enabled());
    EXPECT_EQ(scene.hideBtn.sprite, scene.hideSprite);
    EXPECT_EQ(scene.bobbing.speed(), 1);
    EXPECT_FALSE(scene.hideMode.activeSelf());
    EXPECT_FLOAT_EQ(scene.bgSound.volume(), 0.05f);
    EXPECT_TRUE(scene.world.log().contains("Alert Component Value is False"));
    EXPECT_FALSE(scene.joystick.activeSelf()) << "controls come back when the glide ends";

    expectGlide(back, 1, 10);
    scene.finishGlide();
    EXPECT_TRUE(manager.ActionCompleted);
    EXPECT_FALSE(manager.clicked);
    EXPECT_EQ(holder().localPosition(), Vec3(0, 2, 0));
    EXPECT_TRUE(scene.joystick.activeSelf());
    EXPECT_TRUE(scene.camSphere.enabled());
    // The speed comes back as 3, not the 5 that the ChangeState test finds on a mover no glide has
    // touched.
    EXPECT_EQ(scene.mover.movementSpeed, 3);
}

TEST_F(Hiding, PressesDuringEitherGlideAreIgnored) {
    manager.HidePlayer();
    scene.world.runFrames(3);
    manager.HidePlayer();
    EXPECT_TRUE(AlertComponent::hidePlayer) << "gliding in";
    scene.finishGlide();
    manager.HidePlayer();
    scene.world.runFrames(3);
    // The remaining distance is compared before and after the ignored press, to show that the
    // glide out goes on towards previousPosition and isn't turned round.
    const Vec3 during = holder().position();
    manager.HidePlayer();
    EXPECT_FALSE(AlertComponent::hidePlayer) << "gliding out";
    EXPECT_FALSE(manager.ActionCompleted);
    EXPECT_FALSE(scene.hideMode.activeSelf());
    scene.world.step();
    EXPECT_LT(glm::distance(holder().position(), manager.previousPosition),
              glm::distance(during, manager.previousPosition));
}

TEST_F(Hiding, HidingEndsEveryScanAndUnhidingStartsOne) {
    // The neighbour looks along +z at the player's body, once every 10 s; the aim starts out
    // of range, so the first checks see nothing.
    AlertComponent& alert = scene.alert;
    // Ends a scan that may already be running, so that those started below use the long interval
    // and the aim out of range.
    alert.StopLookingForTarget();
    alert.interval = 10;
    alert.distance = 20;
    SceneObject& eye = scene.world.createObject("Eye");
    eye.transform().setPosition({0, 1, 10});
    SceneObject& aim = scene.world.createObject("Aim");
    aim.transform().setPosition({0, 1, 50});
    alert.TargetRaycast = &eye;
    alert.RaycastPoint = &aim;
    scene.player.addComponent<SphereCollider>().setCenter({0, 1, 0});
    // Three scans run at once, so hiding has to end them all and not just the latest.
    for (int i = 0; i < 3; ++i)
        alert.StartLookingForTarget();

    manager.HidePlayer();
    // Had a scan survived, its next check (the flag cleared behind the manager's back, the
    // player in plain sight) would see him.
    AlertComponent::hidePlayer = false;
    aim.transform().setPosition({0, 1, 0});
    // Eleven seconds, one more than the interval, so a scan that survived would get at least one
    // more check.
    scene.world.runFrames(11 * 60);
    EXPECT_FALSE(alert.foundPlayer) << "every scan ended when the player hid";

    // Restores the state that hiding left behind, so the next press counts as coming out.
    AlertComponent::hidePlayer = true;
    scene.finishGlide();
    manager.HidePlayer();
    EXPECT_TRUE(alert.foundPlayer) << "unhiding starts a scan, which looks at once";
}

TEST_F(Hiding, GlideStandsStillWhileTimeIsStopped) {
    manager.HidePlayer();
    const Vec3 start = holder().position();
    // The glide scales with game time, so 120 frames at scale 0 must neither move the holder nor
    // end the glide.
    scene.world.time().setTimeScale(0);
    scene.world.runFrames(120);
    EXPECT_EQ(holder().position(), start);
    EXPECT_FALSE(manager.ActionCompleted);
    scene.world.time().setTimeScale(1);
    scene.finishGlide();
    EXPECT_EQ(holder().position(), hidingPlace);
}

TEST_F(Hiding, LastReportedPlaceStaysInForce) {
    // Replaces the place reported in SetUp; the glide has to use the newer one.
    manager.GetPosition({-3, 1, 2});
    manager.HidePlayer();
    scene.finishGlide();
    EXPECT_EQ(holder().position(), Vec3(-3, 1, 2));
}

TEST_F(Hiding, ChangeStateSwitchesWithoutGlideOrSounds) {
    const Vec3 start = holder().position();
    manager.ChangeState(GameManager::GameState::UNHIDE);
    EXPECT_EQ(manager.GetCurrentGameState(), GameManager::GameState::UNHIDE);
    EXPECT_EQ(manager.GetPreviousGameState(), GameManager::GameState::HIDE);
    EXPECT_TRUE(scene.world.log().contains("ChangeState:: UNHIDE"));

    manager.ChangeState(GameManager::GameState::HIDE);
    EXPECT_EQ(manager.GetPreviousGameState(), GameManager::GameState::UNHIDE);
    EXPECT_TRUE(AlertComponent::hidePlayer);
    EXPECT_TRUE(manager.clicked);
    EXPECT_FALSE(scene.joystick.activeSelf());
    EXPECT_EQ(scene.hideBtn.sprite, scene.unHideSprite);
    // ChangeState sets the same flag, button and joystick as a press but starts no glide, so
    // ActionCompleted stays true and the holder doesn't move.
    EXPECT_TRUE(manager.ActionCompleted) << "no glide";
    scene.world.runFrames(30);
    EXPECT_EQ(holder().position(), start);
    EXPECT_EQ(scene.mover.movementSpeed, 5) << "speeds untouched";

    manager.ChangeState(GameManager::GameState::UNHIDE);
    EXPECT_FALSE(AlertComponent::hidePlayer);
    EXPECT_FALSE(manager.clicked);
    EXPECT_TRUE(scene.joystick.activeSelf());
    EXPECT_EQ(scene.hideBtn.sprite, scene.hideSprite);
    manager.SetPreviousGameState(GameManager::GameState::HIDE);
    EXPECT_EQ(manager.GetPreviousGameState(), GameManager::GameState::HIDE);
}

TEST(GameManagerKeys, InventoryAddsOnceAndNeverForgets) {
    GameplayScene scene;
    GameManager& manager = scene.manager;
    EXPECT_FALSE(manager.hasKey(7));
    manager.AddKeyToInventory(7);
    manager.AddKeyToInventory(7);
    manager.AddKeyToInventory(2);
    EXPECT_TRUE(manager.hasKey(7));
    EXPECT_TRUE(manager.hasKey(2));
    EXPECT_FALSE(manager.hasKey(3));
    // Key 7 was added twice but counts once. The lookups of keys not held must not create entries
    // either, or asking for 3 would make this 3.
    EXPECT_EQ(manager.DoorKeys.size(), 2u);
    EXPECT_TRUE(manager.DoorKeys.at(7));
}

}  // namespace
