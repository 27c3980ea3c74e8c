// The menu's rules: level buttons by the locking index, the storyboard the first time only, the
// typed description's timeline, the gameplay scene's background load held until a level is on
// its way, the episodes, the splash, and the external link's address filter.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "core/Constant.h"
#include "core/PreferenceManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Asset.h"
#include "engine/scene/SceneLoadOperation.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AppServices.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "menu/ButtonLocStateManagement.h"
#include "menu/EpisodeManager.h"
#include "menu/MainMenu.h"
#include "menu/Splash.h"
#include "player/AssistantText.h"
#include "support/GameWorld.h"
#include "support/RecordingUrlOpener.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// A menu wired as the shipped one, over a content folder whose gameplay scene is one object.
struct MenuRig {
    // Members are built in this order and destroyed in reverse. The folder comes before the world
    // so that it outlives it, and the references below need the world to exist already.
    TempDir content;
    GameWorld world;
    RecordingUrlOpener browser;
    SceneObject& menuObject = world.createObject("Menu");
    AudioSource& click = menuObject.addComponent<AudioSource>();
    SceneObject& selection = menuObject.createChild("LevelSelection");
    SceneObject& waiting = menuObject.createChild("WaitingBG");
    AudioSource& typing = waiting.addComponent<AudioSource>();
    Text& desc = waiting.createChild("Description").addComponent<Text>();
    Image& bar = waiting.createChild("LoadingBar").addComponent<Image>();
    SceneObject& story = menuObject.createChild("StoryBoard");
    SceneObject& popup = menuObject.createChild("ConfirmPopUp");
    AudioSource& music = world.createObject("MenuMusic").addComponent<AudioSource>();
    MainMenu& menu = menuObject.addComponent<MainMenu>();

    // The defaults give a player who has only level 1 open and has already seen the storyboard;
    // tests pass other values to start from different progress.
    explicit MenuRig(int lockingIndex = 1, bool storyShown = true) {
        // Each scene holds one object with a name of its own, so finding that object in the world
        // is enough to prove that the scene came in.
        std::filesystem::create_directories(content / "scenes");
        std::ofstream(content / "scenes" / "GamePlay.json")
            << R"({"objects": [{"name": "LoadedGamePlay"}]})";
        std::ofstream(content / "scenes" / "Menu.json")
            << R"({"objects": [{"name": "LoadedMenu"}]})";
        world.assets().setRoot(content.path());
        world.system<AppServices>().setUrlOpener(&browser);
        // Progress is stored before the first step, so the menu's first frame already runs against
        // it.
        PreferenceManager::setLevelLockingIndex(world, lockingIndex);
        if (storyShown) PreferenceManager::setStoryBoardShown(world);
        click.setClip(AudioClip::silence(1));
        typing.setClip(AudioClip::silence(1));
        typing.setLoop(true);
        typing.setPlayOnEnable(true);
        // The source is left disabled but set to play on enable, so switching it on is all it
        // takes to start the looped typing sound.
        typing.setEnabled(false);
        music.setClip(AudioClip::silence(5));
        music.setPlayOnEnable(true);
        // These screens start hidden, so a test that later finds one active knows that the menu,
        // or the test itself, opened it.
        for (SceneObject* o : {&selection, &waiting, &story, &popup})
            o->setActive(false);
        menu.LevelSelectionScreen = &selection;
        menu.waitingBG = &waiting;
        menu.storyBoard = &story;
        menu.DescText = &desc;
        menu.BGSound = &music;
        menu.ConfirmPopUp = &popup;
        menu.LoadingBar = &bar;
        menu.levelCount = 12;
        // The first frame comes last, once every reference the menu uses has been filled in.
        world.step();
    }
    // The opener is declared after the world and so is destroyed before it; unhooking it here
    // keeps the services from holding a dead pointer while the world is torn down.
    ~MenuRig() { world.system<AppServices>().setUrlOpener(nullptr); }

    bool inGameplay() const { return world.find("LoadedGamePlay") != nullptr; }
    /// Steps until the background build is done or held, giving its worker real time.
    void untilBuilt() {
        // A held load stops at 0.9, so that value ends the loop. The limit of 5000 frames, each
        // with a 1 ms sleep, keeps a build that never finishes from hanging the test.
        for (int f = 0; f < 5000 && menu.backgroundLoad()->progress() < 0.9f; ++f) {
            world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

}  // namespace

TEST(MainMenu, LevelButtonsLookAndAnswerByTheLockingIndex) {
    // The three widths differ, so the native size check below also tells which sprite the button
    // was sized from.
    const auto locked = Sprite::make(10, 10), won = Sprite::make(20, 20),
               next = Sprite::make(30, 30);
    struct Case {
        int index;
        std::shared_ptr<Sprite> look;
        bool starts;
    };
    // With the locking index at 3, buttons 1 and 2 lie below it and look won, 3 equals it and is
    // the next to play, and 4 and 9 lie above it and stay locked. Only the locked ones refuse to
    // start.
    const Case cases[] = {
        {1, won, true}, {2, won, true}, {3, next, true}, {4, locked, false}, {9, locked, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.index) + " at locking index 3");
        MenuRig rig(3);
        SceneObject& button = rig.selection.createChild("Level");
        button.addComponent<RectTransform>();
        auto& image = button.addComponent<Image>();
        auto& state = button.addComponent<ButtonLocStateManagement>();
        state.lockSprite = locked;
        state.UnlockSprite = won;
        state.SelectedSprite = next;
        state.index = c.index;
        // The button is filled in while its parent is still inactive. Activating the parent
        // enables it, and it picks its sprite then; the look is checked without a step in between.
        rig.selection.setActive(true);
        EXPECT_EQ(image.sprite, c.look);
        EXPECT_EQ(button.getComponent<RectTransform>()->size().x, c.look->width()) << "native size";

        rig.menu.BtnPressed(c.index);
        EXPECT_TRUE(rig.click.isPlaying()) << "every press clicks";
        EXPECT_EQ(rig.waiting.activeSelf(), c.starts);
        EXPECT_EQ(rig.selection.activeSelf(), !c.starts);
        EXPECT_EQ(rig.menu.typing(), c.starts);
        // A refused press must leave the stored level alone, which in a fresh rig reads as 1.
        EXPECT_EQ(PreferenceManager::getCurrentLevel(rig.world), c.starts ? c.index : 1);
    }
}

TEST(MainMenu, TheStoryboardComesTheFirstTimeOnlyAndStartsNothing) {
    MenuRig rig(1, false);
    rig.selection.setActive(true);
    // The first press is spent on the storyboard: it opens it and records it as shown, but types
    // nothing. The same press repeated finds the record, closes the storyboard and starts the
    // level.
    rig.menu.BtnPressed(1);
    EXPECT_TRUE(rig.story.activeSelf());
    EXPECT_TRUE(PreferenceManager::getStoryBoardShown(rig.world));
    EXPECT_FALSE(rig.waiting.activeSelf());
    EXPECT_FALSE(rig.menu.typing());

    rig.menu.BtnPressed(1);
    EXPECT_FALSE(rig.story.activeSelf());
    EXPECT_TRUE(rig.waiting.activeSelf());
    EXPECT_TRUE(rig.menu.typing());
    EXPECT_FALSE(rig.music.enabled()) << "the menu music stops for the description";
}

TEST(MainMenu, TheDescriptionIsTypedLetterByLetterAndThenTheHeldSceneComesIn) {
    MenuRig rig(1);
    const std::string& text = *AssistantText::levelDescription(1);
    ASSERT_GT(text.size(), 100u) << "a description long enough to switch to best-fit sizing";
    rig.untilBuilt();
    // The worker may reach 0.9 after the menu has already updated in that frame, so one more step
    // lets the bar catch up with the final progress.
    rig.world.step();
    ASSERT_FLOAT_EQ(rig.menu.backgroundLoad()->progress(), 0.9f) << "built, held back";
    EXPECT_FLOAT_EQ(rig.bar.fillAmount, 0.9f) << "the bar shows the real progress";
    rig.menu.BtnPressed(1);
    // A quarter of the typing interval is 0.02 s, so a loop that steps up to a mark overshoots it
    // by less than one letter.
    const float dt = MainMenu::kTypeInterval / 4;
    // One point on the timeline: the seconds since the press, the letters shown by then, and
    // whether best fit is on. The marks at 100 and 101 letters sit on either side of the switch,
    // so the 100th letter must not trigger it and the 101st must.
    struct Mark {
        double at;
        size_t typed;
        bool bestFit;
    };
    // 0.08 s before the first letter, then one every 0.08 s.
    const Mark marks[] = {{0.05, 0, false},
                          {0.09, 1, false},
                          {0.08 * 100 + 0.01, 100, false},
                          {0.08 * 101 + 0.01, 101, true},
                          {0.08 * static_cast<double>(text.size()) + 0.01, text.size(), true}};
    // All marks are measured from the press, because building the scene has already used up an
    // unknown number of frames.
    const double from = rig.world.time().time();
    for (const Mark& m : marks) {
        SCOPED_TRACE("at " + std::to_string(m.at) + " s");
        // For the mark at 0.09 s the loop stops near 0.10 s, after the first letter at 0.08 s and
        // well before the second at 0.16 s.
        while (rig.world.time().time() - from < m.at)
            rig.world.step(dt);
        EXPECT_EQ(rig.desc.text, text.substr(0, m.typed));
        EXPECT_EQ(rig.desc.bestFit, m.bestFit);
        EXPECT_EQ(rig.typing.isActiveAndEnabled(), m.typed > 0)
            << "the typing sound, from the first letter";
        EXPECT_FALSE(rig.inGameplay());
    }
    // The last wait, and the held scene is let in at the frame's end.
    const double loadAt = 0.08 * static_cast<double>(text.size() + 1);
    // The scene comes one interval after the last letter: a text of 114 letters ends at 9.12 s and
    // loads at 9.20 s. The extra 0.1 s bounds the loop, so a scene that never comes fails the
    // check below instead of hanging.
    while (!rig.inGameplay() && rig.world.time().time() - from < loadAt + 0.1)
        rig.world.step(dt);
    EXPECT_TRUE(rig.inGameplay());
    // Two frames, 0.04 s, are allowed for the activation at the frame's end and for rounding in
    // the summed time.
    EXPECT_NEAR(rig.world.time().time() - from, loadAt, 2 * dt);
    EXPECT_EQ(PreferenceManager::getCurrentLevel(rig.world), 1);
}

TEST(MainMenu, TheBackgroundLoadWaitsForGo) {
    MenuRig rig(2);
    rig.untilBuilt();
    // The build is already finished here, so these frames show that the scene is held back by the
    // menu and not by slow loading.
    for (int f = 0; f < 120; ++f)
        rig.world.step();
    EXPECT_FALSE(rig.inGameplay()) << "held back while the menu is up";
    rig.selection.setActive(true);
    // Go skips the typing: it writes the whole description, stores the level at the locking index
    // and releases the held scene, which then needs a single step to appear.
    rig.menu.BtnGoPressed();
    EXPECT_EQ(rig.desc.text, *AssistantText::levelDescription(2)) << "shown whole at once";
    EXPECT_EQ(PreferenceManager::getCurrentLevel(rig.world), 2) << "the newest unlocked level";
    EXPECT_FALSE(Constant::survivalMode);
    rig.world.step();
    EXPECT_TRUE(rig.inGameplay());
}

TEST(MainMenu, GoPastTheLevelsTheGameHasStartsItsLastLevel) {
    MenuRig rig(3);
    // The locking index of 3 now lies past the two levels there are, so Go has to settle on 2.
    // Button 3 passes the locking check and is stopped by the level count alone.
    rig.menu.levelCount = 2;
    rig.menu.BtnGoPressed();
    EXPECT_EQ(PreferenceManager::getCurrentLevel(rig.world), 2);
    rig.menu.BtnPressed(3);
    EXPECT_FALSE(rig.menu.typing()) << "an unlocked level the game does not have does nothing";
}

TEST(MainMenu, EpisodesOpenByTheLockingIndex) {
    struct Case {
        const char* name;
        int lockingIndex;
        void (EpisodeManager::*show)();
        int listShown;  // -1: none
        bool survival;
        const char* event;  // null: none
    };
    // The pairs sit on both sides of each threshold: medium is shut at 5 and opens at 6, hard is
    // shut at 4 and opens at 5. The hard button reports its event even when locked, while the
    // medium one reports none either way.
    const Case cases[] = {
        {"easy", 1, &EpisodeManager::ShowEasyEpisodes, 0, false, "MainMenu:Episode 1"},
        {"medium, locked", 5, &EpisodeManager::ShowMediumEpisodes, -1, false, nullptr},
        {"medium", 6, &EpisodeManager::ShowMediumEpisodes, 1, false, nullptr},
        {"hard, locked", 4, &EpisodeManager::ShowHardEpisodes, -1, false, "MainMenu:Episode 2"},
        {"hard", 5, &EpisodeManager::ShowHardEpisodes, -1, true, "MainMenu:Episode 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRig rig(c.lockingIndex);
        rig.selection.setActive(true);
        SceneObject& episodeMenu = rig.selection.createChild("EpisodeMenu");
        auto& episodes = rig.selection.addComponent<EpisodeManager>();
        episodes.episodeMenu = &episodeMenu;
        episodes.mMainMenu = &rig.menu;
        for (const char* list : {"Easy", "Medium", "Hard"}) {
            SceneObject& o = rig.selection.createChild(list);
            o.setActive(false);
            episodes.episodes.push_back(&o);
        }
        // The scene is fully built before the button is pressed, so whether it appears after one
        // step depends only on the episode letting it in.
        rig.untilBuilt();
        // Start-up messages are dropped, so an event found below was logged by the call under
        // test.
        rig.world.log().clear();
        (episodes.*c.show)();
        // A listShown of -1 matches no index, so such a case expects all three lists to stay
        // hidden.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(episodes.episodes[static_cast<size_t>(i)]->activeSelf(), i == c.listShown);
        // Opening a list replaces the episode menu. The hard episode has no list to show and goes
        // straight to the waiting screen, so the menu object itself stays active.
        EXPECT_EQ(episodeMenu.activeSelf(), c.listShown < 0);
        EXPECT_EQ(Constant::survivalMode, c.survival);
        EXPECT_EQ(rig.waiting.activeSelf(), c.survival);
        EXPECT_EQ(rig.world.log().contains("event Is:: MainMenu:Episode"), c.event != nullptr);
        if (c.event) {
            EXPECT_TRUE(rig.world.log().contains(std::string("event Is:: ") + c.event));
        }
        if (c.survival) {
            EXPECT_EQ(rig.desc.text, AssistantText::Instruction.back());
        }
        rig.world.step();
        EXPECT_EQ(rig.inGameplay(), c.survival) << "only the hard episode lets the scene in";
    }
}

TEST(MainMenu, TheLinkOpensOnlyWebAddressesAndClosesItsPopUp) {
    struct Case {
        const char* url;
        bool opens;
    };
    // A web scheme alone is not enough: the https address containing a shell expression is refused
    // as well.
    const Case cases[] = {
        {"https://tiptoe.example.org/", true}, {"http://tiptoe.example.org/a?b=c", true},
        {"file:///etc/passwd", false},         {"javascript:alert(1)", false},
        {"https://x.org/$(rm -rf ~)", false},  {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        MenuRig rig;
        rig.menu.Url = c.url;
        rig.menu.ShowLinkPopUp();
        EXPECT_TRUE(rig.popup.activeSelf());
        rig.menu.GoToLink();
        EXPECT_EQ(rig.browser.opened().size(), c.opens ? 1u : 0u);
        // The pop-up closes whether or not the address was opened.
        EXPECT_FALSE(rig.popup.activeSelf());
    }
}

TEST(Splash, ErasesTheProgressWhenAskedAndLoadsTheMenu) {
    for (const bool erase : {false, true}) {
        SCOPED_TRACE(erase ? "deletePref" : "keeps the progress");
        MenuRig rig(4);
        // Both levels are set to 4, away from the value 1 that erased progress reads as, so
        // keeping and erasing give different results.
        PreferenceManager::setCurrentLevel(rig.world, 4);
        rig.world.createObject("Splash").addComponent<Splash>().deletePref = erase;
        // One step is enough for the splash to log its event, erase if asked and bring the menu
        // scene in.
        rig.world.step();
        EXPECT_EQ(PreferenceManager::getLevelLockingIndex(rig.world), erase ? 1 : 4);
        EXPECT_EQ(PreferenceManager::getCurrentLevel(rig.world), erase ? 1 : 4);
        EXPECT_EQ(PreferenceManager::getStoryBoardShown(rig.world), !erase);
        EXPECT_TRUE(rig.world.log().contains("event Is:: Splash"));
        EXPECT_EQ(rig.world.system<SceneManager>().currentSceneName(), "Menu");
        EXPECT_TRUE(rig.world.find("LoadedMenu"));
    }
}

TEST(MainMenu, TheBackKeyHeldInTheMenuQuits) {
    MenuRig rig;
    // A step without the key first shows that the menu does not ask to quit by itself. The key is
    // then pressed and never released, so it is still down when the next frame reads it.
    rig.world.step();
    EXPECT_FALSE(rig.world.system<AppServices>().quitRequested());
    Input::of(rig.world).keyDown(Key::Escape);
    rig.world.step();
    EXPECT_TRUE(rig.world.system<AppServices>().quitRequested());
}
