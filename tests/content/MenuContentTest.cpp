// The shipped splash and menu: every level button starts the level it shows, the menu knows the
// levels the gameplay scene has, the storyboard's pictures are all there, and the shipped run
// goes from the splash to the menu with the progress kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/LevelSpawner.h"
#include "core/PreferenceManager.h"
#include "engine/data/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AppServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "menu/ButtonLocStateManagement.h"
#include "menu/EpisodeManager.h"
#include "menu/MainMenu.h"
#include "menu/Paging.h"
#include "menu/Splash.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// Checks the shipped front end by loading real scenes into a headless world. A fixture points the
// asset root at the source tree's content folder, and its load helper switches scenes and confirms
// the switch. The tests then look up live components and compare their fields with object names,
// with each other, or with the gameplay scene built separately. The splash test also runs one more
// frame, since leaving the splash is something that scene does by itself.
const std::filesystem::path kContent = std::filesystem::path(TIPTOE_SOURCE_DIR) / "content";

class ShippedMenu : public ::testing::Test {
protected:
    ShippedMenu() { world.assets().setRoot(kContent); }
    // The requested scene is checked after one step. A failed ASSERT here ends only this helper,
    // not the test that called it.
    void load(const std::string& scene) {
        world.system<SceneManager>().loadScene(scene);
        world.step();
        ASSERT_EQ(world.system<SceneManager>().currentSceneName(), scene);
    }
    GameWorld world;
};

}  // namespace

TEST_F(ShippedMenu, EveryLevelButtonStartsTheLevelItShows) {
    load("Menu");
    const auto buttons = world.findObjectsOfType<ButtonLocStateManagement>(true);
    ASSERT_EQ(buttons.size(), 12u) << "six levels in each of the easy and medium episodes";
    for (const ButtonLocStateManagement* b : buttons) {
        SCOPED_TRACE(b->object().name());
        // Name, index and click argument must agree: the button with index 3 has to sit on an
        // object named Level3 and pass 3 to BtnPressed.
        EXPECT_EQ(b->object().name(), "Level" + std::to_string(b->index));
        EXPECT_TRUE(b->lockSprite && b->UnlockSprite && b->SelectedSprite);
        const auto* button = b->object().getComponent<Button>();
        ASSERT_TRUE(button);
        ASSERT_EQ(button->onClick.size(), 1u);
        EXPECT_EQ(button->onClick[0].operation, "BtnPressed");
        EXPECT_EQ(button->onClick[0].arg, Value(b->index));
    }
}

TEST_F(ShippedMenu, TheMenuKnowsTheGameplaySceneLevelsAndItsPiecesAreWired) {
    SceneLoader loader(world);
    // The gameplay scene is built but not adopted, so its spawner is read from the result's own
    // roots and does not mix with the menu loaded afterwards.
    auto gameplay = loader.buildScene("scenes/GamePlay.json");
    ASSERT_TRUE(gameplay.ok()) << gameplay.error;
    size_t levels = 0;
    for (const auto& root : gameplay.roots)
        for (const LevelSpawner* s : root->getComponentsInChildren<LevelSpawner>(true))
            levels = s->level.size();
    load("Menu");
    auto* menu = world.findObjectOfType<MainMenu>(true);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->levelCount, static_cast<int>(levels));
    EXPECT_TRUE(menu->bottumBar && menu->LevelSelectionScreen && menu->waitingBG &&
                menu->storyBoard && menu->DescText && menu->BGSound && menu->ConfirmPopUp &&
                menu->LoadingBar);
    EXPECT_TRUE(AppServices::isOpenableUrl(menu->Url)) << menu->Url;

    auto* episodes = world.findObjectOfType<EpisodeManager>(true);
    ASSERT_TRUE(episodes);
    ASSERT_EQ(episodes->episodes.size(), 3u);
    for (const SceneObject* e : episodes->episodes)
        EXPECT_TRUE(e);
    EXPECT_TRUE(episodes->episodeMenu && episodes->lockedHard && episodes->real &&
                episodes->mMainMenu == menu);

    auto* paging = world.findObjectOfType<Paging>(true);
    ASSERT_TRUE(paging);
    EXPECT_EQ(paging->Pages, 4);
    // Page count and picture list are separate fields, so they are compared here; four pages need
    // four pictures.
    ASSERT_EQ(paging->StoryImages.size(), static_cast<size_t>(paging->Pages));
    for (const auto& picture : paging->StoryImages)
        EXPECT_TRUE(picture && picture->width() > picture->height()) << "a wide story picture";
    EXPECT_FALSE(paging->Auto_Play) << "the player pages; the slide show is a button";
}

TEST_F(ShippedMenu, TheSplashKeepsTheProgressAndGoesStraightToTheMenu) {
    // The progress is stored before the splash loads, so a splash that cleared it would show up in
    // the last check.
    PreferenceManager::setLevelLockingIndex(world, 2);
    load("Splash");
    auto* splash = world.findObjectOfType<Splash>();
    ASSERT_TRUE(splash);
    EXPECT_FALSE(splash->deletePref) << "the shipped game keeps a player's progress";
    world.step();
    EXPECT_EQ(world.system<SceneManager>().currentSceneName(), "Menu");
    EXPECT_EQ(PreferenceManager::getLevelLockingIndex(world), 2);
}
