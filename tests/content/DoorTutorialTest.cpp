// The shipped gameplay scene on the shipped level 2: the entrance is an open doorway (his
// description has the main door open), and the player's camera in the bedroom door's volume, the
// first hinged door on his way, meets the door tutorial, and taps on the HUD's buttons, at their
// places on the screen, open the door and close it again, and so does the door key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Constant.h"
#include "core/LevelSpawner.h"
#include "core/PreferenceManager.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "player/HUD.h"
#include "support/GameWorld.h"
#include "world/DoorManual.h"

using namespace engine;

namespace {

const std::filesystem::path kContent = std::filesystem::path(TIPTOE_SOURCE_DIR) / "content";

struct LevelTwo {
    GameWorld world;
    LevelSpawner* spawner = nullptr;
    HUD* hud = nullptr;

    LevelTwo() {
        world.assets().setRoot(kContent);
        world.system<UiSystem>().setScreenSize({1280, 720});
        Constant::ReplayLevel = 2;
        Constant::survivalMode = false;
        const SceneLoader loader(world);
        auto built = loader.buildScene("scenes/GamePlay.json");
        EXPECT_TRUE(built.ok()) << built.error;
        if (!built.ok()) return;
        loader.adopt(std::move(built));
        spawner = world.findObjectOfType<LevelSpawner>();
        hud = world.findObjectOfType<HUD>();
        world.step();
    }
    void run(float seconds) { world.runFrames(static_cast<int>(seconds * 60 + 0.5f)); }

    // A finger down and up on the centre of the active object named `name`; false when there is
    // none to tap.
    bool tap(const std::string& name) {
        SceneObject* button = world.find(name);
        auto* rect = button ? button->getComponent<RectTransform>() : nullptr;
        if (!rect) return false;
        const Vec2 at = rect->screenRect().center();
        Input::of(world).touchDown(7, at);
        world.step();
        Input::of(world).touchUp(7, at);
        world.step();
        return true;
    }
    int tutorialState() { return PreferenceManager::getDoortutorialWatchedStatus(world); }
};

TEST(DoorTutorial, TheShippedBedroomDoorTeachesTheOpenButtonThroughTheHud) {
    LevelTwo level;
    ASSERT_TRUE(level.spawner && level.spawner->builtLevel() && level.hud);
    ASSERT_TRUE(level.tap("SkipButton"));
    SceneObject* frontDoor = level.world.find("Entrance");
    ASSERT_TRUE(frontDoor);
    EXPECT_FALSE(frontDoor->getComponentInChildren<DoorManual>(true)) << "the main door is open";
    SceneObject* frame = level.world.find("BedroomDoor");
    ASSERT_TRUE(frame);
    auto* door = frame->getComponentInChildren<DoorManual>();
    ASSERT_TRUE(door);
    ASSERT_TRUE(level.hud->DoorOpenTutorialPanel && level.hud->doorOpenBtn &&
                level.hud->doorCloseBtn);
    EXPECT_FALSE(door->isOpen);
    EXPECT_EQ(level.tutorialState(), 0);

    // On the living room's side of the door, facing away from it: the view turns to the door.
    SceneObject& player = *level.spawner->Player;
    const Vec3 outside = frame->transform().position() - frame->transform().forward() * 0.7f;
    player.transform().setPosition({outside.x, 0, outside.z});
    SceneObject* cam = level.world.findWithTag(Constant::TAG::PLAYER_CAM);
    ASSERT_TRUE(cam);
    cam->transform().setRotation(quatFromEuler({0, 180, 0}));
    level.run(0.2f);
    EXPECT_EQ(level.tutorialState(), 1);
    EXPECT_FALSE(level.hud->doorOpenBtn->activeSelf()) << "no button on the tutorial's entry";
    level.run(1.1f);
    EXPECT_TRUE(level.hud->DoorOpenTutorialPanel->activeSelf());
    EXPECT_EQ(level.world.time().timeScale(), 0.0f);
    EXPECT_GT(glm::dot(cam->transform().forward(), frame->transform().forward()), 0.7f)
        << "looking at the door";
    level.run(2.0f);
    EXPECT_FALSE(door->isOpen);

    ASSERT_TRUE(level.tap("DoorOpenButton"));
    EXPECT_EQ(level.world.time().timeScale(), 1.0f);
    EXPECT_FALSE(level.hud->DoorOpenTutorialPanel->activeSelf());
    EXPECT_TRUE(door->isOpen);
    EXPECT_EQ(level.tutorialState(), 2);
    EXPECT_TRUE(level.hud->doorCloseBtn->activeSelf());
    EXPECT_FALSE(level.hud->doorOpenBtn->activeSelf());

    // The ordinary buttons from here on: Close, then Open again.
    ASSERT_TRUE(level.tap("DoorCloseButton"));
    EXPECT_FALSE(door->isOpen);
    EXPECT_TRUE(level.hud->doorOpenBtn->activeSelf());
    ASSERT_TRUE(level.tap("DoorOpenButton"));
    EXPECT_TRUE(door->isOpen);
    EXPECT_EQ(level.tutorialState(), 2);
    EXPECT_FALSE(level.hud->DoorOpenTutorialPanel->activeSelf());

    // F presses whichever door button shows, and E (the Use button) leaves the door alone.
    for (Key key : {Key::E, Key::F}) {
        Input::of(level.world).keyDown(key);
        level.world.step();
        Input::of(level.world).keyUp(key);
        level.world.step();
    }
    EXPECT_FALSE(door->isOpen);
    EXPECT_TRUE(level.hud->doorOpenBtn->activeSelf());
}

}  // namespace
