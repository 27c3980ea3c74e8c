/*
 * Checks the hide tutorial from its trigger zone to the first unhide. Entering the tagged zone
 * sets hideTutorialValue to 1 and opens the panel; that value later sends the manager's unhide
 * down the tutorial path, which closes the panel and sets the value back to 0. From then on hiding
 * and unhiding take the ordinary path.
 */
#include "player/PlayerController.h"

#include <gtest/gtest.h>

#include "core/PreferenceManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/store/KeyValueStore.h"
#include "player/GameplayScene.h"

using namespace engine;
using gameplay::GameplayScene;

namespace {

class HideTutorial : public ::testing::Test {
protected:
    // The tag, the point and the stale value are in place before the step that starts the
    // controller.
    void SetUp() override {
        zoneObject.setTag("HideTutorial");
        scene.manager.GetPosition({4, 1, 4});
        scene.playerController.hideTutorialValue = 1;  // start must clear it
        scene.world.step();
    }
    GameplayScene scene;
    PlayerController& controller = scene.playerController;
    SceneObject& zoneObject = scene.world.createObject("HideTutorialZone");
    BoxCollider& zone = zoneObject.addComponent<BoxCollider>();
};

TEST_F(HideTutorial, ZoneOpensThePanelOnce) {
    EXPECT_EQ(controller.hideTutorialValue, 0);
    EXPECT_EQ(controller.mHud, &scene.hud);
    EXPECT_FALSE(controller.IsPlayerIn);
    SceneObject& other = scene.world.createObject("Other");
    controller.onTriggerEnter(other.addComponent<BoxCollider>());
    EXPECT_EQ(controller.hideTutorialValue, 0);

    controller.onTriggerEnter(zone);
    EXPECT_EQ(controller.hideTutorialValue, 1);
    EXPECT_EQ(scene.world.time().timeScale(), 0);
    EXPECT_TRUE(scene.hideTutorialPanel.activeSelf());
    // With its collider off the zone cannot trigger again, and the stored value records that the
    // tutorial was played.
    EXPECT_FALSE(zone.enabled());
    EXPECT_EQ(scene.world.store().getInt(PreferenceManager::HIDE_TUTORIAL_PLAYED, 0), 1);
    EXPECT_TRUE(scene.world.log().contains("Hide Tutorial has been done1"));
}

TEST_F(HideTutorial, FirstUnhideTakesTheTutorialPath) {
    controller.onTriggerEnter(zone);
    scene.hud.DisableHideTutorialPanel();
    ASSERT_TRUE(scene.hideTutorialPanel.activeSelf()) << "closed only by the tutorial's unhide";
    GameManager& manager = scene.manager;
    // The same call hides and unhides: this one goes in, and after the glide the next one comes
    // out.
    manager.HidePlayer();
    scene.finishGlide();
    manager.HidePlayer();

    EXPECT_EQ(controller.hideTutorialValue, 0);
    EXPECT_FALSE(scene.hideTutorialPanel.activeSelf());
    EXPECT_FALSE(AlertComponent::hidePlayer);
    EXPECT_EQ(scene.hideBtn.sprite, scene.hideSprite);
    EXPECT_FALSE(manager.ActionCompleted);
    // The hidden mood stays on this path.
    EXPECT_TRUE(scene.hideMode.activeSelf());
    // 0.5 is the volume of the hidden mood; the ordinary unhide at the end of the test brings
    // 0.05.
    EXPECT_FLOAT_EQ(scene.bgSound.volume(), 0.5f);
    EXPECT_EQ(scene.bobbing.speed(), 0);

    scene.finishGlide();
    EXPECT_EQ(scene.camHolder.transform().localPosition(), Vec3(0, 2, 0));
    EXPECT_EQ(scene.mover.movementSpeed, 3);
    EXPECT_TRUE(scene.joystick.activeSelf());

    // The next round is an ordinary one.
    manager.HidePlayer();
    scene.finishGlide();
    // hideTutorialValue is 0 by now, so this unhide also ends the hidden mood.
    manager.HidePlayer();
    EXPECT_FALSE(scene.hideMode.activeSelf());
    EXPECT_FLOAT_EQ(scene.bgSound.volume(), 0.05f);
}

}  // namespace
