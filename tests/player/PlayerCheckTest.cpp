#include "player/PlayerCheck.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "player/GameplayScene.h"

using namespace engine;
using gameplay::GameplayScene;

namespace {

TEST(PlayerCheck, HidingPlacesShowTheButtonAndNameTheHidingPoint) {
    GameplayScene scene;
    SceneObject& button = scene.world.createObject("HideButton");
    PlayerCheck& check = scene.camHolder.addComponent<PlayerCheck>();
    check.hideBtn = &button;
    SceneObject& wardrobe = scene.world.createObject("Wardrobe");
    wardrobe.setTag(Constant::TAG::HIDE_COl);
    wardrobe.transform().setPosition({8, 0, 1});
    Collider& place = wardrobe.addComponent<BoxCollider>();
    SceneObject& inside = wardrobe.createChild("Inside");
    inside.transform().setLocalPosition({0, 1.5f, 0.25f});
    check.hidePos = &inside.transform();
    SceneObject& chair = scene.world.createObject("Chair");
    Collider& notAPlace = chair.addComponent<BoxCollider>();
    scene.world.step();
    EXPECT_FALSE(button.activeSelf());

    check.onTriggerEnter(notAPlace);
    EXPECT_FALSE(button.activeSelf());
    check.onTriggerEnter(place);
    EXPECT_TRUE(button.activeSelf());
    EXPECT_EQ(scene.manager.movingPosition, Vec3(8, 1.5f, 1.25f));
    EXPECT_TRUE(scene.world.log().contains("Hiding position is (8.00, 1.50, 1.25)"));
    check.onTriggerExit(notAPlace);
    EXPECT_TRUE(button.activeSelf());
    check.onTriggerExit(place);
    EXPECT_FALSE(button.activeSelf());
    EXPECT_EQ(scene.manager.movingPosition, Vec3(8, 1.5f, 1.25f)) << "kept after leaving";
}

}  // namespace
