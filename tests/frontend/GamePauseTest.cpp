/*
 * Drives GamePause over a small hand-built HUD and checks that the world's time scale, the pause
 * calls a component hears, paused(), playing() and the panel's active flag agree. Key steps go
 * through the world's Input, each followed by a world step and follow(); the focus steps call
 * setFocused directly, and the others change the time scale or hide an object. Each case builds
 * its own scene, so nothing carries over between cases.
 */
#include "frontend/GamePause.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PauseKey.h"
#include "app/PauseScreen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/RectTransform.h"
#include "player/HUD.h"
#include "support/GameWorld.h"

namespace {

// Counts what the game is told about the application's pause.
class PauseListener : public engine::Component {
public:
    std::vector<bool> told;
    void onApplicationPause(bool paused) override { told.push_back(paused); }
};

// The HUD with its pause button, pause panel and pause keys, and a look area.
struct PauseScene {
    // Members are built in this order, so world has to come first: the references and pause below
    // are made from it.
    GameWorld world;
    engine::SceneObject& hud = world.createObject("HUD");
    engine::SceneObject& items = hud.createChild("HUDITems");
    engine::SceneObject& look = items.createChild("LookArea");
    engine::SceneObject& button = items.createChild("PauseButton");
    engine::SceneObject& panel = hud.createChild("PauseScreen");
    PauseListener& listener = world.createObject("Game").addComponent<PauseListener>();
    GamePause pause{world};
    PauseScene() {
        hud.setTag("HUD");
        hud.addComponent<engine::Canvas>();
        hud.addComponent<engine::RectTransform>();
        items.addComponent<engine::RectTransform>();
        look.addComponent<engine::RectTransform>();
        look.addComponent<engine::LookArea>();
        auto& h = hud.addComponent<HUD>();
        h.PauseScreen = &panel;
        h.HUDITems = &items;
        hud.addComponent<PauseKey>().pauseButton = &button;
        panel.addComponent<PauseScreen>().hudItem = &items;
        panel.setActive(false);
        world.step();
    }
    void frame() {
        // The step comes first so that follow() reads what the components did in this frame.
        world.step();
        pause.follow();
    }
    void press(engine::Key key) {
        engine::Input::of(world).keyDown(key);
        frame();
        // The release gets a frame of its own, so pressing Escape twice makes two separate
        // presses.
        engine::Input::of(world).keyUp(key);
        frame();
    }
};

}  // namespace

TEST(GamePause, ThePausePanelStopsTimeAndFreesThePointerUntilResumed) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        float timeScale;
        std::vector<bool> told;
        bool paused;
        // Not the opposite of paused: with the focus lost, a bare time scale of 0 or the look area
        // hidden, both are false.
        bool playing;
    };
    // The listener hears changes only. In "escape, blur, focus" the panel is up throughout, so
    // losing and regaining the focus adds nothing to the one true from Escape. In the slow motion
    // case the scale goes 0.15, 0, 1: resuming does not bring back the 0.15.
    const Case cases[] = {
        {"playing", {}, 1, {}, false, true},
        {"Escape pauses", {"escape"}, 0, {true}, true, false},
        {"the back key pauses", {"back"}, 0, {true}, true, false},
        {"Escape again resumes", {"escape", "escape"}, 1, {true, false}, false, true},
        {"resuming ends slow motion too",
         {"slow", "escape", "escape"},
         1,
         {true, false},
         false,
         true},
        {"focus lost: told, time runs", {"blur"}, 1, {true}, false, false},
        {"focus back", {"blur", "focus"}, 1, {true, false}, false, true},
        {"focus back while paused stays paused",
         {"escape", "blur", "focus"},
         0,
         {true},
         true,
         false},
        {"no pause where the pause button is gone", {"hide button", "escape"}, 1, {}, false, true},
        {"a panel stops time", {"panel"}, 0, {}, false, false},
        {"the look area taken away", {"hide look"}, 1, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PauseScene s;
        // Only the key steps run frames. The effect of the others must show in the checks below
        // without a world step or a follow().
        for (const std::string& step : c.steps) {
            if (step == "escape") s.press(engine::Key::Escape);
            if (step == "back") s.press(engine::Key::Back);
            if (step == "blur") s.pause.setFocused(false);
            if (step == "focus") s.pause.setFocused(true);
            if (step == "slow") s.world.time().setTimeScale(0.15f);
            if (step == "panel") s.world.time().setTimeScale(0);
            if (step == "hide look") s.look.setActive(false);
            if (step == "hide button") s.button.setActive(false);
        }
        EXPECT_FLOAT_EQ(s.world.time().timeScale(), c.timeScale);
        EXPECT_EQ(s.listener.told, c.told);
        EXPECT_EQ(s.pause.paused(), c.paused);
        EXPECT_EQ(s.pause.playing(), c.playing);
        EXPECT_EQ(s.panel.activeSelf(), c.paused);
    }
}

TEST(GamePause, FollowSaysWhenThePanelCameUp) {
    PauseScene s;
    EXPECT_FALSE(s.pause.follow());
    // The panel comes up within this call, so follow() must report it with no world step between.
    s.hud.getComponent<HUD>()->OnPausePressed();
    EXPECT_TRUE(s.pause.follow());
    EXPECT_FALSE(s.pause.follow()) << "once";
}
