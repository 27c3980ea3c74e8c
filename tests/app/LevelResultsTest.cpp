// The level-complete, level-failed and pause panels: the progress a win saves, the typed way to
// the next level, every way out of a panel, and what pausing takes away and gives back.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/HideLevelComplete.h"
#include "app/LevelComplete.h"
#include "app/LevelFail.h"
#include "app/PauseScreen.h"
#include "app/TimeSet.h"
#include "core/PreferenceManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/Asset.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AdBackend.h"
#include "engine/services/AdService.h"
#include "player/AssistantText.h"
#include "player/GameplayScene.h"
#include "support/TempDir.h"

using namespace engine;
using gameplay::GameplayScene;

namespace {

// Notes, for each interstitial request, whether the panel's content was still up.
class WatchingAds : public AdBackend {
public:
    // Asked at the moment of the request. While it is unset, a request is noted as false.
    std::function<bool()> contentUp;
    std::vector<bool> requests;
    void showInterstitial() override { requests.push_back(contentUp ? contentUp() : false); }
};

// The gameplay scene with its three panels wired as the shipped scene wires them, and two
// one-object scenes to load in their place.
struct PanelRig {
    TempDir content;
    // Members are built in the order they are declared, and nearly everything below refers into
    // the scene, so it has to come before them.
    GameplayScene scene;
    World& world = scene.world;
    WatchingAds ads;

    SceneObject& waiting = scene.hudObject.createChild("WaitingBG");
    AudioSource& typing = waiting.addComponent<AudioSource>();

    AudioSource& music = scene.winScreen.addComponent<AudioSource>();
    LevelComplete& complete = scene.winScreen.addComponent<LevelComplete>();
    SceneObject& winDesc = scene.winScreen.createChild("Desc");
    Text& descText = winDesc.createChild("DescText").addComponent<Text>();
    SceneObject& next = winDesc.createChild("Next");
    SceneObject& home = winDesc.createChild("Home");

    LevelFail& fail = scene.failScreen.addComponent<LevelFail>();
    SceneObject& failDesc = scene.failScreen.createChild("Desc");

    SceneObject& pauseScreen = scene.hudObject.createChild("PauseScreen");
    PauseScreen& pause = pauseScreen.addComponent<PauseScreen>();
    SceneObject& pauseDesc = pauseScreen.createChild("Desc");

    SceneObject& levelCanvas = world.createObject("LevelLabels");
    SceneObject& label = levelCanvas.createChild("Label");
    AudioSource& ambience = world.createObject("Ambience").addComponent<AudioSource>();

    PanelRig() {
        for (const char* name : {"GamePlay", "Menu"}) {
            std::filesystem::create_directories(content / "scenes");
            // Writes, for Menu, one object named LoadedMenu; loaded() looks for it by that name.
            std::ofstream(content / "scenes" / (std::string(name) + ".json"))
                << R"({"objects": [{"name": "Loaded)" << name << R"("}]})";
        }
        world.assets().setRoot(content.path());
        world.system<AdService>().setBackend(&ads);
        waiting.setActive(false);
        typing.setClip(AudioClip::silence(1));
        typing.setLoop(true);
        typing.setPlayOnEnable(true);
        // Off, but set to play when enabled: the sound starts when the code under test turns it
        // on. The music below is prepared in the same way.
        typing.setEnabled(false);
        music.setClip(AudioClip::silence(3));
        music.setPlayOnEnable(true);
        music.setEnabled(false);
        // All three panels share one waiting background, so a single check serves each of them.
        complete.waitBG = fail.waitBG = pause.waitBG = &waiting;
        complete.Desc = &winDesc;
        complete.DescText = &descText;
        complete.Nextbtn = &next;
        complete.Homebtn = &home;
        fail.Desc = &failDesc;
        pause.Desc = &pauseDesc;
        pause.hudItem = &scene.hudItems;
        pause.Joystick = &scene.joystick;
        scene.hud.PauseScreen = &pauseScreen;
        scene.hud.WaitingBG = &waiting;
        pauseScreen.setActive(false);
        // Pausing hides the level's labels, and the canvas carries the tag that marks it as
        // theirs.
        levelCanvas.setTag(Constant::TAG::LVL_CANVAS);
        ambience.setClip(AudioClip::silence(30));
        ambience.setLoop(true);
        ambience.setPlayOnEnable(true);
        world.step();
    }
    // The ads are declared after the scene and so are destroyed before it; the service must let go
    // of them while both still exist.
    ~PanelRig() { world.system<AdService>().setBackend(nullptr); }

    /// Steps frames of `dt` until `scene` has loaded or `limit` seconds passed; the seconds it
    /// took. The rig's own objects are gone once it has.
    double untilScene(const std::string& name, double limit, float dt = 1.0f / 60) {
        // Counted in frames: stopped time must not keep it waiting for ever.
        const double from = world.time().time();
        // The limit counts frames, but the result is game time. If time stood still, the loop
        // would still end and the result would be about 0.
        for (int f = 0; world.system<SceneManager>().currentSceneName() != name && f * dt < limit;
             ++f)
            world.step(dt);
        return world.time().time() - from;
    }
    bool loaded(const std::string& name) {
        // The name alone could change without any content, so the object from the scene's file
        // must be there too.
        return world.system<SceneManager>().currentSceneName() == name &&
               world.find("Loaded" + name) != nullptr;
    }
};

TEST(LevelComplete, AWinSavesTheProgressRules) {
    struct Case {
        int won;
        int lockingBefore;
        // The index rises only when the level won equals it: 3 at 3 gives 4, while 2 at 5 stays 5.
        int lockingAfter;
        // The next level to play is the one won plus 1, whatever the locking index is, except
        // after level 14.
        int currentAfter;
        bool nextShown;
    };
    const Case cases[] = {
        {3, 3, 4, 4, true},       // the newest level won unlocks the next
        {2, 5, 5, 3, true},       // an older level unlocks nothing
        {1, 1, 2, 2, true},       // the first win on a fresh store
        {12, 12, 13, 13, false},  // no description after level 12: no Next
        {14, 14, 15, 1, false},   // after the last level the next play is level 1 again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("won level " + std::to_string(c.won) + " at locking index " +
                     std::to_string(c.lockingBefore));
        PanelRig rig;
        Constant::CurrLevel = c.won;
        LevelSpawner::currentLevel = c.won;
        PreferenceManager::setLevelLockingIndex(rig.world, c.lockingBefore);
        PreferenceManager::setCurrentLevel(rig.world, c.won);
        // Must be playing beforehand, or the silence checked below would prove nothing.
        rig.ambience.play();
        rig.scene.hud.ShowLevelWin();
        EXPECT_EQ(PreferenceManager::getLevelLockingIndex(rig.world), c.lockingAfter);
        // The static copy has to follow the stored index.
        EXPECT_EQ(Constant::levelValue, c.lockingAfter);
        EXPECT_EQ(PreferenceManager::getCurrentLevel(rig.world), c.currentAfter);
        EXPECT_EQ(rig.next.activeSelf(), c.nextShown);
        EXPECT_TRUE(rig.home.activeSelf());
        EXPECT_FALSE(rig.ambience.isPlaying()) << "the scene goes quiet";
        EXPECT_TRUE(rig.music.isPlaying()) << "and the level-complete music plays";
    }
}

TEST(LevelComplete, NextTypesTheNextDescriptionThenLoadsTheGame) {
    // Frames a hair longer than a quarter of the typing interval: every wait ends on its
    // fourth frame, so the timeline is the one the waits add up to.
    constexpr float kDt = LevelComplete::kTypeInterval / 4 + 1e-6f;
    for (int won : {3, 9, 11}) {
        SCOPED_TRACE("won level " + std::to_string(won));
        const std::string& text = *AssistantText::levelDescription(won + 1);
        const size_t n = text.size();
        PanelRig rig;
        Constant::CurrLevel = won;
        rig.scene.hud.ShowLevelWin();
        // Counted after the panel has opened, so that only requests caused by Next would show.
        const int adsBefore = rig.world.system<AdService>().requests();
        rig.complete.OnNextPressed();
        const double pressedAt = rig.world.time().time();
        auto frames = [&](int k) {
            for (int f = 0; f < k; ++f)
                rig.world.step(kDt);
        };
        // The first character appears after the 1 s delay and the first wait.
        frames(53);
        EXPECT_EQ(rig.descText.text, "");
        frames(1);
        EXPECT_EQ(rig.descText.text, text.substr(0, 1));
        EXPECT_TRUE(rig.waiting.activeSelf());
        EXPECT_TRUE(rig.typing.isPlaying()) << "the typing sound plays while it types";
        // Each pass starts with typed characters on show and ends when the next one appears, so
        // the loop leaves all n of them.
        for (size_t typed = 1; typed < n; ++typed) {
            ASSERT_EQ(rig.descText.text.size(), typed);
            // Best fit comes on with character 101, while the text is still being typed; exactly
            // 100 leave it off.
            EXPECT_EQ(rig.descText.bestFit, typed > 100) << typed << " characters typed";
            frames(4);
        }
        EXPECT_EQ(rig.descText.text, text);
        EXPECT_EQ(rig.descText.bestFit, n > 100);
        EXPECT_EQ(rig.world.system<SceneManager>().currentSceneName(), "");
        // The wait after the last character is still to run, so a limit of 1 s is ample.
        rig.untilScene("GamePlay", 1, kDt);
        // The first character comes at 1.08 s, n - 1 more follow at 0.08 s each, and one wait ends
        // the text: 100 characters load the game at 9.08 s. The tolerance is half a frame, so one
        // frame too many fails.
        EXPECT_NEAR(rig.world.time().time() - pressedAt, 1.08 + 0.08 * static_cast<double>(n),
                    kDt / 2)
            << "the game loads after the last character's wait";
        EXPECT_TRUE(rig.loaded("GamePlay"));
        EXPECT_EQ(rig.world.system<AdService>().requests(), adsBefore) << "no interstitial";
    }
}

// Every way out but Next and Resume: what happens first, and where it leads after 2 s.
TEST(Panels, EveryWayOutShowsTheWaitingBackgroundAndLoadsItsSceneAfterTwoSeconds) {
    enum Panel { kComplete, kFail, kPause };
    struct Case {
        const char* name;
        Panel panel;
        // True presses Retry, false presses Home.
        bool retry;
        int interstitials;     // 0, or 1
        bool adWithContentUp;  // the request came before the content was hidden
        int replay;            // Constant::ReplayLevel afterwards
        const char* scene;
    };
    const Case cases[] = {
        {"complete/Retry", kComplete, true, 1, true, 5, "GamePlay"},
        {"complete/Home", kComplete, false, 0, false, 0, "Menu"},
        {"fail/Retry", kFail, true, 1, false, 0, "GamePlay"},
        {"fail/Home", kFail, false, 1, false, 0, "Menu"},
        {"pause/Retry", kPause, true, 1, true, 0, "GamePlay"},
        {"pause/Home", kPause, false, 0, false, 0, "Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelRig rig;
        // A level other than 0, so that a ReplayLevel of 5 can only come from the level just won,
        // and 0 means it was left alone.
        Constant::CurrLevel = LevelSpawner::currentLevel = 5;
        PreferenceManager::setCurrentLevel(rig.world, 5);
        SceneObject* content = nullptr;
        switch (c.panel) {
            case kComplete:
                rig.scene.hud.ShowLevelWin();
                content = &rig.winDesc;
                break;
            case kFail:
                // The panel opens after the 0.5 s given here, about 30 frames; the 60 frames below
                // leave room for it.
                rig.scene.hud.LevelFailed(0.5f);
                rig.world.runFrames(60);
                ASSERT_TRUE(rig.scene.failScreen.activeSelf());
                content = &rig.failDesc;
                break;
            case kPause:
                rig.scene.hud.OnPausePressed();
                // Time stands still here, and the delayed load would not come unless the way out
                // set it running again.
                ASSERT_EQ(rig.world.time().timeScale(), 0);
                content = &rig.pauseDesc;
                break;
        }
        rig.ads.contentUp = [content] { return content->activeSelf(); };
        // Read after the panel has opened, because the win panel itself moves the stored level on
        // from 5 to 6. Only what the button does is judged.
        const int storedLevel = PreferenceManager::getCurrentLevel(rig.world);
        // Requests made while the panel was opening are left out of the count in the same way.
        const int adsBefore = static_cast<int>(rig.ads.requests.size());
        switch (c.panel) {
            case kComplete:
                c.retry ? rig.complete.OnRetryPressed() : rig.complete.OnHomePressed();
                break;
            case kFail:
                c.retry ? rig.fail.OnRetryPressed() : rig.fail.OnHomePressed();
                break;
            case kPause:
                c.retry ? rig.pause.OnRetryPressed() : rig.pause.OnHomePressed();
                break;
        }
        ASSERT_EQ(static_cast<int>(rig.ads.requests.size()) - adsBefore, c.interstitials);
        if (c.interstitials) {
            EXPECT_EQ(rig.ads.requests.back(), c.adWithContentUp);
        }
        EXPECT_TRUE(rig.waiting.activeSelf());
        EXPECT_FALSE(content->activeSelf());
        EXPECT_EQ(Constant::ReplayLevel, c.replay);
        EXPECT_EQ(PreferenceManager::getCurrentLevel(rig.world), storedLevel)
            << "leaving changes no stored progress";
        EXPECT_FLOAT_EQ(rig.world.time().timeScale(), 1) << "time runs for the delayed call";
        // Loading the scene destroys the panel, so content must not be used after this call.
        const double took = rig.untilScene(c.scene, 5);
        EXPECT_NEAR(took, 2, 0.05);
        EXPECT_TRUE(rig.loaded(c.scene));
        // The static outlives the rig, and the next case expects 0.
        Constant::ReplayLevel = 0;
    }
}

TEST(PauseScreen, PausingTakesThePlayAwayAndResumeGivesItBack) {
    PanelRig rig;
    // Resuming can be seen to bring the sound back only if it was playing before the pause.
    rig.ambience.play();
    rig.world.runFrames(3);
    rig.scene.hud.OnPausePressed();
    EXPECT_TRUE(rig.pauseScreen.activeSelf());
    EXPECT_EQ(rig.world.time().timeScale(), 0);
    EXPECT_FALSE(rig.label.activeSelf()) << "the level's own labels are hidden";
    EXPECT_FALSE(rig.scene.hudItems.activeSelf());
    EXPECT_FALSE(rig.scene.joystick.activeSelf());
    EXPECT_FALSE(rig.ambience.isPlaying());
    const double gameTime = rig.world.time().time();
    // Frames still run while paused; with a time scale of 0 they add nothing to the game time.
    rig.world.runFrames(30);
    EXPECT_EQ(rig.world.time().time(), gameTime) << "nothing moves while paused";

    rig.pause.OnResumePressed();
    EXPECT_FALSE(rig.pauseScreen.activeSelf());
    EXPECT_EQ(rig.world.time().timeScale(), 1);
    EXPECT_TRUE(rig.label.activeSelf());
    EXPECT_TRUE(rig.scene.hudItems.activeSelf());
    EXPECT_TRUE(rig.scene.joystick.activeSelf());
    EXPECT_TRUE(rig.ambience.isPlaying()) << "the sound comes back";
    // A scale of 1 is not enough: these frames show that game time really moves again.
    rig.world.runFrames(3);
    EXPECT_GT(rig.world.time().time(), gameTime);
}

TEST(LevelFail, OpeningSilencesTheSceneAndChangesNoProgress) {
    PanelRig rig;
    PreferenceManager::setCurrentLevel(rig.world, 4);
    // Apart from the current level, so that a mix-up of the two stored values would show.
    PreferenceManager::setLevelLockingIndex(rig.world, 6);
    Constant::CurrLevel = 4;
    rig.ambience.play();
    rig.scene.hud.LevelFailed(0.5f);
    // About 0.67 s, just past the 0.5 s delay.
    rig.world.runFrames(40);
    ASSERT_TRUE(rig.scene.failScreen.activeSelf());
    EXPECT_FALSE(rig.ambience.isPlaying());
    // A win in the same place would have moved this on to 5.
    EXPECT_EQ(PreferenceManager::getCurrentLevel(rig.world), 4);
    EXPECT_EQ(PreferenceManager::getLevelLockingIndex(rig.world), 6);
}

TEST(TimeComponents, TimeSetHoldsTimeStillAndHideLevelCompleteHidesThePopup) {
    PanelRig rig;
    SceneObject& holder = rig.world.createObject("Hold");
    // Inactive while it is put together, so that the popup is assigned before the components take
    // effect on activation.
    holder.setActive(false);
    holder.addComponent<TimeSet>();
    auto& hide = holder.addComponent<HideLevelComplete>();
    hide.LevelCompletePopUp = &rig.scene.winScreen;
    // Has to be on first, or hiding it could not be seen.
    rig.scene.winScreen.setActive(true);
    holder.setActive(true);
    EXPECT_EQ(rig.world.time().timeScale(), 0);
    EXPECT_FALSE(rig.scene.winScreen.activeSelf());
    rig.world.time().setTimeScale(1);  // something else resumes time
    rig.world.step();
    EXPECT_EQ(rig.world.time().timeScale(), 0) << "held again the next frame";
    // One deactivation ends both effects: time runs again and the popup is back.
    holder.setActive(false);
    EXPECT_EQ(rig.world.time().timeScale(), 1);
    EXPECT_TRUE(rig.scene.winScreen.activeSelf());
}

}  // namespace
