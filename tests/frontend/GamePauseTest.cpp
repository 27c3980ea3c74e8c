#include "frontend/GamePause.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/runtime/FrameSystems.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/RectTransform.h"

namespace {

// Counts what the game is told about the application's pause.
class PauseListener : public engine::Component {
public:
    std::vector<bool> told;
    void onApplicationPause(bool paused) override { told.push_back(paused); }
};

struct PauseScene {
    engine::World world{engine::frameSystems()};
    engine::SceneObject& hud = world.createObject("HUD");
    engine::SceneObject& look = hud.createChild("LookArea");
    PauseListener& listener = world.createObject("Game").addComponent<PauseListener>();
    GamePause pause{world};
    PauseScene() {
        hud.addComponent<engine::Canvas>();
        hud.addComponent<engine::RectTransform>();
        look.addComponent<engine::RectTransform>();
        look.addComponent<engine::LookArea>();
        world.step();
    }
};

}  // namespace

TEST(GamePause, PausingStopsTimeAndFreesThePointerUntilResumed) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        float timeScale;
        std::vector<bool> told;
        bool paused;
        bool playing;
    };
    const Case cases[] = {
        {"playing", {}, 1, {}, false, true},
        {"paused", {"toggle"}, 0, {true}, true, false},
        {"paused and resumed", {"toggle", "toggle"}, 1, {true, false}, false, true},
        {"resumes the slow motion it paused",
         {"slow", "toggle", "toggle"},
         0.15f,
         {true, false},
         false,
         true},
        {"focus lost: told, time runs", {"blur"}, 1, {true}, false, false},
        {"focus back", {"blur", "focus"}, 1, {true, false}, false, true},
        {"focus back while paused stays paused",
         {"toggle", "blur", "focus"},
         0,
         {true},
         true,
         false},
        {"a panel stops time", {"panel"}, 0, {}, false, false},
        {"the look area taken away", {"hide look"}, 1, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PauseScene s;
        for (const std::string& step : c.steps) {
            if (step == "toggle") s.pause.toggle();
            if (step == "blur") s.pause.setFocused(false);
            if (step == "focus") s.pause.setFocused(true);
            if (step == "slow") s.world.time().setTimeScale(0.15f);
            if (step == "panel") s.world.time().setTimeScale(0);
            if (step == "hide look") s.look.setActive(false);
        }
        EXPECT_FLOAT_EQ(s.world.time().timeScale(), c.timeScale);
        EXPECT_EQ(s.listener.told, c.told);
        EXPECT_EQ(s.pause.paused(), c.paused);
        EXPECT_EQ(s.pause.playing(), c.playing);
    }
}
