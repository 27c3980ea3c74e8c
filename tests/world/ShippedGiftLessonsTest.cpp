// Level 1 as shipped: at the end of the walk lesson the player turns to the gift by the front
// door, whose lesson holds him there; a finger taps the HUD's Use button where it shows on
// screen, the gift rises and hides and the hint moves on; then the same at the kitchen table,
// where the prank gift comes on.
#include <gtest/gtest.h>

#include "core/Constant.h"
#include "player/Controller3DExample.h"
#include "player/HintManager.h"
#include "support/ShippedGame.h"

using namespace engine;

namespace {

struct ShippedLevel1 : ShippedGame {
    SceneObject* props = nullptr;
    SceneObject* useButton = nullptr;
    LevelSpawner* spawner = nullptr;

    ShippedLevel1() {
        if (!error.empty()) return;
        spawner = ShippedGame::spawner();
        props = inLevel("Props");
        if (auto* h = hud()) useButton = h->interactionBtn;
        // The lessons are about the tools: the neighbour stays out of it.
        if (SceneObject* him = neighbour()) him->setActive(false);
        tap("HUD/Assistant/Panel/SkipButton");
    }

    SceneObject* prop(const char* name) const { return props ? props->findChild(name) : nullptr; }

    void tap(const std::string& path) { ASSERT_TRUE(tapButton(path)) << path; }
    void tapAt(const SceneObject& o) { ASSERT_TRUE(tapButton(o)) << o.path(); }
    void placePlayer(float x, float z) { spawner->Player->transform().setPosition({x, 0, z}); }
    void faceYaw(float yaw) {
        world.findWithTag(Constant::TAG::PLAYER_CAM)->transform().setEulerAngles({0, yaw, 0});
    }
    const std::string& hint() const { return world.findObjectOfType<HintManager>()->shownHint; }
};

TEST(ShippedGiftLessons, CollectByTheFrontDoorThenPlaceOnTheKitchenTable) {
    ShippedLevel1 level;
    ASSERT_EQ(level.error, "");
    ASSERT_TRUE(level.useButton);
    SceneObject* gift = level.prop("GiftBox");
    SceneObject* target = level.prop("GiftTarget");
    SceneObject* prank = level.prop("PlacedGift");
    SceneObject* canvas = level.world.findWithTag(Constant::TAG::LVL_CANVAS);
    ASSERT_TRUE(gift && target && prank && canvas);
    SceneObject* collectLesson = canvas->findChild("Lessons/CollectLesson");
    SceneObject* placeLesson = canvas->findChild("Lessons/PlaceLesson");
    ASSERT_TRUE(collectLesson && placeLesson);
    auto* movement = level.spawner->Player->getComponent<Controller3DExample>();
    const std::vector<std::string>& hints = level.spawner->builtLevel()->Hints;
    ASSERT_EQ(hints.size(), 8u);
    EXPECT_EQ(level.hint(), hints[0]);
    EXPECT_FALSE(level.useButton->activeSelf()) << "hidden outside every volume";

    // At the walk lesson's end, turned right to the gift beside the path.
    level.placePlayer(0, -7.7f);
    level.seconds(0.2f);
    EXPECT_FALSE(level.useButton->activeSelf()) << "the gift is not yet in view";
    level.faceYaw(68);
    level.seconds(1.2f);
    ASSERT_TRUE(level.useButton->activeInHierarchy()) << "the camera is in the gift's volume";
    EXPECT_TRUE(collectLesson->activeInHierarchy());
    EXPECT_FLOAT_EQ(movement->movementSpeed, 0) << "held still for the lesson";
    const float y0 = gift->transform().position().y;
    level.tapAt(*level.useButton);
    EXPECT_FALSE(level.useButton->activeSelf());
    EXPECT_EQ(level.hint(), hints[4]) << "the pick-up and its lesson move the hint on twice";
    EXPECT_FALSE(collectLesson->activeSelf());
    EXPECT_FLOAT_EQ(movement->movementSpeed, 3);
    level.seconds(0.2f);
    EXPECT_GT(gift->transform().position().y, y0 + 0.2f) << "it rises";
    level.seconds(0.4f);
    EXPECT_FALSE(gift->activeSelf()) << "and hides";
    level.seconds(0.6f);
    EXPECT_TRUE(target->activeSelf()) << "the target comes on after the pick-up";

    // East of the kitchen table, the far end from his chair: the camera reaches the target's
    // sphere, which hangs above head height, before the player's body does.
    level.placePlayer(5.75f, -3.6f);
    level.seconds(0.5f);
    ASSERT_TRUE(level.useButton->activeInHierarchy()) << "the camera is at the target";
    EXPECT_TRUE(placeLesson->activeInHierarchy());
    EXPECT_EQ(level.hint(), hints[5]);
    EXPECT_FALSE(prank->activeSelf());
    level.tapAt(*level.useButton);
    EXPECT_FALSE(placeLesson->activeSelf());
    level.seconds(0.6f);
    EXPECT_TRUE(prank->activeSelf()) << "the prank gift is on the table";
    for (const char* event : {"Level1:Tutorial:Collection:Start", "Level1:Tool1:Collected",
                              "Level1:Tutorial:Collection:End", "Level1:Tutorial:Placing:Start",
                              "Level1:Tutorial:Placing:End", "Level1:Tool1:Placed"})
        EXPECT_EQ(level.world.log().count(std::string("event Is:: ") + event), 1u) << event;
}

}  // namespace
