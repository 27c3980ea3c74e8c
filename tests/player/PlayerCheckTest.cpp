/*
 * Calls the trigger callbacks of PlayerCheck directly with colliders, so the player never has to
 * be moved into them. Entering a collider with the hiding tag shows the hide button and stores the
 * hiding point's world position in the manager; leaving hides the button but keeps the position.
 * The point comes from the check's own hidePos in the first test and from a HidingPlace component
 * on the wardrobe in the second.
 */
#include "player/PlayerCheck.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "player/GameplayScene.h"
#include "player/HidingPlace.h"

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
    // Start hides the button, so the checks below begin from off.
    EXPECT_FALSE(button.activeSelf());

    // An untagged collider must change nothing, on the way in here and on the way out below.
    check.onTriggerEnter(notAPlace);
    EXPECT_FALSE(button.activeSelf());
    check.onTriggerEnter(place);
    EXPECT_TRUE(button.activeSelf());
    // The wardrobe at (8, 0, 1) plus the child's local offset (0, 1.5, 0.25), with no rotation
    // between them.
    EXPECT_EQ(scene.manager.movingPosition, Vec3(8, 1.5f, 1.25f));
    EXPECT_TRUE(scene.world.log().contains("Hiding position is (8.00, 1.50, 1.25)"));
    check.onTriggerExit(notAPlace);
    EXPECT_TRUE(button.activeSelf());
    check.onTriggerExit(place);
    EXPECT_FALSE(button.activeSelf());
    EXPECT_EQ(scene.manager.movingPosition, Vec3(8, 1.5f, 1.25f)) << "kept after leaving";
}

// Hiding places come with the level; each names its own point, the one entered last counts.
TEST(PlayerCheck, EachHidingPlaceHandsOverItsOwnPoint) {
    GameplayScene scene;
    PlayerCheck& check = scene.camHolder.addComponent<PlayerCheck>();
    Collider* places[2];
    const Vec3 at[2] = {{-3, 0, 5}, {4, 0, -2}};
    for (int i = 0; i < 2; ++i) {
        SceneObject& wardrobe = scene.world.createObject("Wardrobe" + std::to_string(i));
        wardrobe.setTag(Constant::TAG::HIDE_COl);
        wardrobe.transform().setPosition(at[i]);
        places[i] = &wardrobe.addComponent<BoxCollider>();
        SceneObject& point = wardrobe.createChild("HidePoint");
        point.transform().setLocalPosition({0, 1.2f, 0});
        wardrobe.addComponent<HidingPlace>().hidePoint = &point.transform();
    }
    scene.world.step();
    // The second wardrobe goes first. Its point outlives the exit, so entering the other one has
    // to overwrite it.
    check.onTriggerEnter(*places[1]);
    EXPECT_EQ(scene.manager.movingPosition, Vec3(4, 1.2f, -2));
    check.onTriggerExit(*places[1]);
    check.onTriggerEnter(*places[0]);
    EXPECT_EQ(scene.manager.movingPosition, Vec3(-3, 1.2f, 5));
}

}  // namespace
