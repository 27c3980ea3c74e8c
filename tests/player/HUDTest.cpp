/*
 * Drives the HUD of a complete gameplay scene and checks what its calls do to panels, buttons,
 * time scale, sounds and camera. The Hud fixture steps its world once, so its tests meet a HUD
 * that has already started, while the HudStart tests build their own scene because they must set
 * fields and level numbers before that first step. Delays are checked by running frames of 1/60 s
 * and looking on both sides of the expected moment. The level numbers and the win/fail flag are
 * statics that live outside the scene; starting the HUD clears the flag.
 */
#include "player/HUD.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ai/AlertIndicator.h"
#include "app/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/nav/NavAgent.h"
#include "engine/services/AdService.h"
#include "player/AssistantText.h"
#include "player/GameplayScene.h"
#include "player/PlayerCheck.h"

using namespace engine;
using gameplay::GameplayScene;

namespace {

class Hud : public ::testing::Test {
protected:
    // Lets the HUD start before a test touches it. Start clears the win/fail flag, so a win shown
    // earlier would be forgotten.
    void SetUp() override { scene.world.step(); }
    GameplayScene scene;
    HUD& hud = scene.hud;
};

TEST_F(Hud, LevelWinOpensOnceAndBlocksALaterFailure) {
    hud.ShowLevelWin();
    EXPECT_TRUE(hud.isLevelWon);
    EXPECT_TRUE(Constant::LevelWinFailDone);
    EXPECT_TRUE(scene.winScreen.activeSelf());
    EXPECT_FALSE(scene.hudItems.activeSelf());
    EXPECT_FALSE(scene.mover.enabled()) << "controls taken away";

    // Close the panel; a second win must not reopen it, nor a failure open its own.
    scene.winScreen.setActive(false);
    hud.ShowLevelWin();
    EXPECT_FALSE(scene.winScreen.activeSelf());
    // A delay of 0.5 s is 30 frames. The 60 frames run below cover it twice over, so a popup
    // scheduled under another name would show up too.
    hud.LevelFailed(0.5f);
    EXPECT_FALSE(hud.isInvoking("showLevelFailPopup"));
    scene.world.runFrames(60);
    EXPECT_FALSE(scene.failScreen.activeSelf());
}

TEST_F(Hud, FailureDoesNotBlockALaterWin) {
    // The popup is still 2.5 s away when the win comes; a failure that is only scheduled must not
    // close the way to a win.
    hud.LevelFailed(2.5f);
    EXPECT_TRUE(hud.isInvoking("showLevelFailPopup"));
    hud.ShowLevelWin();
    EXPECT_TRUE(scene.winScreen.activeSelf());
    EXPECT_TRUE(hud.isLevelWon);
}

TEST(HudStart, DescriptionsSwitchToBestFitAboveOneHundredCharacters) {
    struct Case {
        int level;
        bool bestFit;
        bool hasNext;
    };
    // Levels 10 and 7 have descriptions short enough for the normal size, the other five do not.
    // Level 12 is the last with a description, so there is no next one for the second text.
    const Case cases[] = {{10, false, true}, {7, false, true}, {1, true, true},  {2, true, true},
                          {4, true, true},   {11, true, true}, {12, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        GameplayScene scene;
        Text& desc1 = scene.hudObject.createChild("Desc1").addComponent<Text>();
        Text& desc2 = scene.hudObject.createChild("Desc2").addComponent<Text>();
        // A marker text: at level 12 the second label must keep it, which shows that start leaves
        // the label alone and does not blank it.
        desc2.setText("configured");
        scene.hud.DescText1 = &desc1;
        scene.hud.DescText2 = &desc2;
        // Set before the step because start reads it. Levels count from 1 and the array from 0:
        // level 4 puts Instruction[3] in the first text and Instruction[4] in the second.
        LevelSpawner::currentLevel = c.level;
        scene.world.step();
        EXPECT_EQ(desc1.text, AssistantText::Instruction[static_cast<size_t>(c.level - 1)]);
        EXPECT_EQ(desc1.bestFit, c.bestFit);
        EXPECT_EQ(desc2.text, c.hasNext ? AssistantText::Instruction[static_cast<size_t>(c.level)]
                                        : std::string("configured"));
    }
}

TEST(HudStart, LevelWithoutDescriptionStillFinishesStarting) {
    GameplayScene scene;
    Text& desc1 = scene.hudObject.createChild("Desc1").addComponent<Text>();
    desc1.setText("configured");
    scene.hud.DescText1 = &desc1;
    SceneObject& runBtn = scene.hudItems.createChild("Run");
    runBtn.setActive(false);
    scene.hud.runBtn = &runBtn;
    SceneObject& sounds = scene.world.createObject("SoundManager");
    SoundManager& soundMgr = sounds.addComponent<SoundManager>();
    // One past the last description. Start must skip the text and still go on to the button, the
    // ad request, the flag and the lookups checked below.
    LevelSpawner::currentLevel = 13;
    // The run button goes by this second level number, the descriptions by the one above, so both
    // are set to 13.
    Constant::CurrLevel = 13;
    // Left over as if from a finished level, so that the check below can see start clear it.
    Constant::LevelWinFailDone = true;
    scene.world.step();
    EXPECT_EQ(desc1.text, "configured");
    EXPECT_FALSE(desc1.bestFit);
    EXPECT_TRUE(runBtn.activeSelf());
    EXPECT_EQ(scene.world.system<AdService>().requests(), 1);
    EXPECT_FALSE(Constant::LevelWinFailDone);
    // Nothing here hands the sound manager to the HUD; start has to find it in the world.
    EXPECT_EQ(scene.hud.soundMgr, &soundMgr);
    EXPECT_EQ(scene.hud.playerpos, &scene.player);
}

TEST(HudStart, FirstLevelHasNoSprintButton) {
    GameplayScene scene;
    SceneObject& runBtn = scene.hudItems.createChild("Run");
    // Off beforehand, so the test can tell whether start turns it on: it does at level 13 above
    // and must not at level 1.
    runBtn.setActive(false);
    scene.hud.runBtn = &runBtn;
    Constant::CurrLevel = 1;
    scene.world.step();
    EXPECT_FALSE(runBtn.activeSelf());
}

// Each tutorial panel stops time while it shows and a button resumes it.
TEST_F(Hud, TutorialPanelsPauseAndResumeTime) {
    SceneObject& checkPanel = scene.world.createObject("TutorialPanel");
    checkPanel.setActive(false);
    PlayerCheck& check = scene.player.addComponent<PlayerCheck>();
    check.TutorialPanel = &checkPanel;
    struct Case {
        const char* name;
        std::function<void()> show;
        std::function<void()> resume;
        SceneObject* panel;
        // False for a panel that stays open after its resume call and is closed by a separate one.
        bool closedByResume;
    };
    const Case cases[] = {
        {"door tutorial", [&] { hud.showDoorOpenTutorial(nullptr); }, [&] { hud.OpenDoor(); },
         &scene.doorTutorialPanel, true},
        {"hide tutorial", [&] { hud.EnableHideTutorialPanel(); },
         [&] { hud.DisableHideTutorialPanel(); }, &scene.hideTutorialPanel, false},
        {"hiding place tutorial", [&] { check.ShowTutorialPanel(); },
         [&] { check.HideTutorialPanel(); }, &checkPanel, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        EXPECT_EQ(scene.world.time().timeScale(), 0);
        EXPECT_TRUE(c.panel->activeSelf());
        c.resume();
        EXPECT_EQ(scene.world.time().timeScale(), 1);
        EXPECT_EQ(c.panel->activeSelf(), !c.closedByResume);
        // The hide tutorial's panel is still open at this point, so it is closed by hand.
        c.panel->setActive(false);
    }
    hud.hideDoorOpenTutorial();
    EXPECT_FALSE(scene.doorTutorialPanel.activeSelf());
}

TEST_F(Hud, DismissedHideTutorialBringsItsButtonBackEightSecondsOfPlayLater) {
    SceneObject& button = scene.hudItems.createChild("HideTutorial");
    hud.HideTutorial = &button;
    NavAgent& agent = scene.neighbour.addComponent<NavAgent>();
    hud.neighborObj = &scene.neighbour;
    hud.EnableHideTutorialPanel();
    hud.DisableHideTutorialPanel();
    // The dismissal also sets the neighbour's speed, which is why he gets an agent, and the HUD a
    // pointer to him, before the call.
    EXPECT_EQ(agent.speed, 6);
    EXPECT_FALSE(button.activeSelf());
    // Paused again at once: the 8 s wait counts only running time.
    scene.world.time().setTimeScale(0);
    // 600 frames would be 10 s, more than the whole wait, yet none of it counts at time scale 0.
    scene.world.runFrames(600);
    EXPECT_FALSE(button.activeSelf());
    scene.world.time().setTimeScale(1);
    // 470 frames are 7.83 s, just short of the wait; the 20 after them make 8.17 s.
    scene.world.runFrames(470);
    EXPECT_FALSE(button.activeSelf());
    scene.world.runFrames(20);
    EXPECT_TRUE(button.activeSelf());
    // The panel has stayed open since the tutorial was dismissed; this is the call that closes it.
    hud.DisableHideTutorialPanelUpdated();
    EXPECT_FALSE(scene.hideTutorialPanel.activeSelf());
}

TEST_F(Hud, ButtonsShowAndHide) {
    struct Case {
        const char* name;
        std::function<void()> show;
        std::function<void()> hide;
    };
    SceneObject& open = scene.hudItems.createChild("Open");
    SceneObject& close = scene.hudItems.createChild("Close");
    SceneObject& unlock = scene.hudItems.createChild("Unlock");
    SceneObject& pause = scene.world.createObject("PauseScreen");
    SceneObject& waiting = scene.world.createObject("WaitingBG");
    hud.doorOpenBtn = &open;
    hud.doorCloseBtn = &close;
    hud.keyUnlockBtn = &unlock;
    hud.PauseScreen = &pause;
    hud.WaitingBG = &waiting;
    // Pairs each object with the calls that turn it on and off. The pause screen has no closing
    // call here and the waiting background no opening one, so the test sets those states directly.
    // The lambdas capture by reference, so the objects above must outlive the table.
    const std::pair<SceneObject*, Case> cases[] = {
        {&open,
         {"open door", [&] { hud.ShowDoorOpenBtn(nullptr); }, [&] { hud.HideDoorOpenBtn(); }}},
        {&close,
         {"close door", [&] { hud.ShowDoorCloseBtn(nullptr); }, [&] { hud.HideDoorCloseBtn(); }}},
        {&unlock,
         {"unlock", [&] { hud.EnableUnlockKeyBtn(); }, [&] { hud.DisableUnlockKeyBtn(); }}},
        {&pause, {"pause", [&] { hud.OnPausePressed(); }, [&] { pause.setActive(false); }}},
        {&waiting, {"waiting", [&] { waiting.setActive(true); }, [&] { hud.HideWaitingBg(); }}},
    };
    for (const auto& [object, c] : cases) {
        SCOPED_TRACE(c.name);
        // Starting from off makes the first check depend on the show call alone.
        object->setActive(false);
        c.show();
        EXPECT_TRUE(object->activeSelf());
        c.hide();
        EXPECT_FALSE(object->activeSelf());
    }
    // Without a door named the door buttons only play their sound.
    EXPECT_EQ(hud.doorManual, nullptr);
    hud.CloseDoor();
    hud.OpenDoor();
}

TEST_F(Hud, SoundsGoQuietExceptTheSoundManagerAndComeBack) {
    SceneObject& sounds = scene.world.createObject("SoundManager");
    // This source sits on the same object as the SoundManager, and so the mute must spare it.
    AudioSource& effects = sounds.addComponent<AudioSource>();
    hud.soundMgr = &sounds.addComponent<SoundManager>();
    SceneObject& stored = scene.world.createObject("Stored");
    AudioSource& inactive = stored.addComponent<AudioSource>();
    stored.setActive(false);
    // Turned on so that there is a source to mute and bring back. The HUD's own source is off
    // already, and the pair shows that EnableSounds restores what was on, not simply everything.
    scene.bgSound.setEnabled(true);
    hud.DisableSounds();
    EXPECT_FALSE(scene.bgSound.enabled());
    EXPECT_FALSE(scene.hudAudio.enabled());
    EXPECT_TRUE(effects.enabled());
    EXPECT_TRUE(inactive.enabled()) << "inactive objects are left alone";
    hud.EnableSounds();
    EXPECT_TRUE(scene.bgSound.enabled());
    EXPECT_FALSE(scene.hudAudio.enabled()) << "off before the mute, it stays off";
}

TEST_F(Hud, DialogueStopsOnlyWhilePlaying) {
    SceneObject& hints = scene.world.createObject("Hints");
    hints.setTag(Constant::TAG::HINT);
    // The HUD gets no pointer to this manager, so DisableDialogue has to find it in the world.
    HintManager& manager = hints.addComponent<HintManager>();
    SceneObject& icon = hints.createChild("onIcon");
    manager.onIcon = &icon;
    AudioSource& dialogue = icon.addComponent<AudioSource>();
    Animator& animator = icon.addComponent<Animator>();
    // The 3 s clip gives play() something to run. No frame passes between play() and the second
    // DisableDialogue, so the source is still playing then.
    dialogue.setClip(AudioClip::silence(3));

    hud.DisableDialogue();
    EXPECT_TRUE(dialogue.enabled()) << "not playing: nothing to stop";
    dialogue.play();
    hud.DisableDialogue();
    EXPECT_FALSE(dialogue.enabled());
    EXPECT_FALSE(animator.enabled());
    hud.EnableDialogue();
    EXPECT_TRUE(dialogue.enabled());
    EXPECT_FALSE(animator.enabled()) << "the animator stays off";
}

TEST_F(Hud, AlertMessageStopsAfterItsTime) {
    SceneObject& alertObject = scene.hudItems.createChild("Alert");
    AudioSource& siren = alertObject.addComponent<AudioSource>();
    AlertIndicator& indicator = alertObject.addComponent<AlertIndicator>();
    SceneObject& msg = alertObject.createChild("Msg");
    indicator.msg = &msg;
    hud.AlertObj = &indicator;
    // Off first, so that finding it on proves ShowAlertMsg started it.
    siren.setEnabled(false);
    hud.ShowAlertMsg(1.5f);
    EXPECT_TRUE(siren.enabled());
    // 1.5 s are 90 frames: after 80 (1.33 s) the siren still sounds, after 100 (1.67 s) it and the
    // message are off.
    scene.world.runFrames(80);
    EXPECT_TRUE(siren.enabled());
    scene.world.runFrames(20);
    EXPECT_FALSE(siren.enabled());
    EXPECT_FALSE(msg.activeSelf());
}

TEST_F(Hud, HitShakesThePlayersCameraAndTheFailurePopupClearsTheOverlay) {
    SceneObject& overlay = scene.hudItems.createChild("Hit");
    overlay.setActive(false);
    hud.hitOverlay = &overlay;
    // Taken before the hit, as the reference for both the size of the shake and the return to
    // rest.
    const Quat rest = scene.camera.transform().rotation();
    hud.ShowHitOverlay();
    EXPECT_TRUE(overlay.activeSelf());
    float most = 0;
    for (int i = 0; i < 70; ++i) {
        scene.world.step();
        // The product is the turn away from rest, and its angle is the size in radians. The
        // largest value over the 70 frames (1.17 s) counts, since a shake can pass close to rest
        // on a single frame.
        most = std::max(most, glm::angle(scene.camera.transform().rotation() * glm::inverse(rest)));
    }
    EXPECT_GT(most, glm::radians(0.5f));
    EXPECT_LT(glm::angle(scene.camera.transform().rotation() * glm::inverse(rest)), 1e-3f);

    // Slowed time gives the popup something to restore: it must set the scale back to 1.
    scene.world.time().setTimeScale(0.15f);
    hud.showLevelFailPopup();
    EXPECT_TRUE(scene.failScreen.activeSelf());
    EXPECT_FALSE(overlay.activeSelf());
    EXPECT_EQ(scene.world.time().timeScale(), 1);
}

}  // namespace
