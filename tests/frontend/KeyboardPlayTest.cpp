// Keys and a controller play the shipped gameplay HUD the way fingers on its buttons do.
#include <gtest/gtest.h>

#include "ai/AlertComponent.h"
#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "frontend/GamePause.h"
#include "frontend/platform/SdlInputMapper.h"
#include "player/Controller3DExample.h"
#include "support/ShippedGame.h"

namespace {

// Only the type and the scancode are set and the rest is zero, so the mapper has to go by the
// scancode and not by the key symbol.
SDL_Event keyEvent(bool down, SDL_Scancode code) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event padEvent(bool down, Uint8 button) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}

// The base is built first, so its world exists by the time mapper takes that world's Input.
struct ShippedHud : ShippedGame {
    SdlInputMapper mapper{engine::Input::of(world)};
    Controller3DExample* movement = nullptr;

    ShippedHud() : ShippedGame(2) {
        // After a failed load movement stays null; a test checks error first and movement next
        // before it uses either the scene or the player.
        if (!error.empty()) return;
        if (engine::SceneObject* player = world.find("Player"))
            movement = player->getComponent<Controller3DExample>();
    }
    // One step for each event, so a press and its release fall into different frames.
    void press(const SDL_Event& e) {
        mapper.handle(e);
        world.step();
    }
};

}  // namespace

TEST(KeyboardPlay, KeysAndControllerButtonsPressTheHudButtons) {
    struct Case {
        const char* what;
        SDL_Event down, up;
        const char* button;
    };
    const Case cases[] = {
        {"Shift runs", keyEvent(true, SDL_SCANCODE_LSHIFT), keyEvent(false, SDL_SCANCODE_LSHIFT),
         "SprintButton"},
        {"the left shoulder runs", padEvent(true, SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
         padEvent(false, SDL_CONTROLLER_BUTTON_LEFTSHOULDER), "SprintButton"},
        {"H hides", keyEvent(true, SDL_SCANCODE_H), keyEvent(false, SDL_SCANCODE_H), "HideButton"},
        {"B hides", padEvent(true, SDL_CONTROLLER_BUTTON_B),
         padEvent(false, SDL_CONTROLLER_BUTTON_B), "HideButton"},
        {"E uses", keyEvent(true, SDL_SCANCODE_E), keyEvent(false, SDL_SCANCODE_E),
         "InteractButton"},
        {"A uses", padEvent(true, SDL_CONTROLLER_BUTTON_A),
         padEvent(false, SDL_CONTROLLER_BUTTON_A), "InteractButton"},
    };
    // A new game for each case, so a button held or a player hidden in one does not carry over in
    // the scene of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShippedHud hud;
        ASSERT_EQ(hud.error, "");
        ASSERT_TRUE(hud.movement);
        engine::SceneObject* items = hud.world.find("HUD");
        engine::SceneObject* object =
            items ? items->findChild(std::string("HUDITems/") + c.button) : nullptr;
        ASSERT_TRUE(object);
        // The hide button shows only by a hiding place; stand there.
        object->setActive(true);
        auto* button = object->getComponent<engine::Button>();
        ASSERT_TRUE(button);
        int clicks = 0;
        // Added beside the button's own bindings, which still run: the hide case relies on that
        // further down.
        button->clicked().add([&] { ++clicks; });

        hud.press(c.down);
        // Sprinting lasts as long as the button is held, so it is checked between down and up:
        // speed 9 while held, 3 again after the release. The click is counted after the release
        // for every button.
        if (std::string(c.button) == "SprintButton") {
            EXPECT_TRUE(hud.movement->isSprint) << "held, it sprints";
            EXPECT_FLOAT_EQ(hud.movement->movementSpeed, 9);
        }
        hud.press(c.up);
        EXPECT_EQ(clicks, 1);
        if (std::string(c.button) == "SprintButton") {
            EXPECT_FALSE(hud.movement->isSprint);
            EXPECT_FLOAT_EQ(hud.movement->movementSpeed, 3);
        }
        if (std::string(c.button) == "HideButton") {
            EXPECT_TRUE(AlertComponent::hidePlayer) << "the hide button's binding ran";
        }
    }
}

// Escape, the back key and a controller's Start and Back open the shipped pause panel the way
// the window hands them over, and the same again resumes; the window's pause follows the panel.
TEST(KeyboardPlay, PauseKeysOpenAndCloseThePausePanel) {
    struct Case {
        const char* what;
        SDL_Event down, up;
    };
    // Two keys and two controller buttons, all expected to give the same result through the same
    // mapper.
    const Case cases[] = {
        {"Escape", keyEvent(true, SDL_SCANCODE_ESCAPE), keyEvent(false, SDL_SCANCODE_ESCAPE)},
        {"the back key", keyEvent(true, SDL_SCANCODE_AC_BACK),
         keyEvent(false, SDL_SCANCODE_AC_BACK)},
        {"Start", padEvent(true, SDL_CONTROLLER_BUTTON_START),
         padEvent(false, SDL_CONTROLLER_BUTTON_START)},
        {"Back", padEvent(true, SDL_CONTROLLER_BUTTON_BACK),
         padEvent(false, SDL_CONTROLLER_BUTTON_BACK)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShippedHud hud;
        ASSERT_EQ(hud.error, "");
        GamePause pause(hud.world);
        // The scene does not count as being played until its skip button is clicked. Two frames
        // later playing() must be true; otherwise the check that a pause ends it would prove
        // nothing.
        engine::SceneObject* skip = hud.world.find("SkipButton");
        ASSERT_TRUE(skip);
        skip->getComponent<engine::Button>()->click();
        hud.world.runFrames(2);
        ASSERT_TRUE(pause.playing());

        // Asks about the event alone; the panel is opened by the press that follows, through the
        // mapper like any other key.
        EXPECT_TRUE(SdlInputMapper::isPause(c.down));
        hud.press(c.down);
        hud.press(c.up);
        // find() gives null for the closed panel, so here and after resuming it tells whether the
        // panel is up.
        EXPECT_TRUE(hud.world.find("PauseScreen")) << "the pause panel is up";
        EXPECT_EQ(hud.world.time().timeScale(), 0);
        // press() here does not call follow(), so this is the first call since the panel came up
        // and has to return true.
        EXPECT_TRUE(pause.follow());
        EXPECT_TRUE(pause.paused());
        EXPECT_FALSE(pause.playing()) << "the pointer is let go";

        // The same events now have to close the panel, while the time scale is 0: the world's step
        // must still handle input when game time stands still.
        hud.press(c.down);
        hud.press(c.up);
        EXPECT_FALSE(hud.world.find("PauseScreen"));
        EXPECT_EQ(hud.world.time().timeScale(), 1);
        // No follow() comes before these checks, so paused() and playing() must notice the closed
        // panel without it.
        EXPECT_FALSE(pause.paused());
        EXPECT_TRUE(pause.playing()) << "and captured again";
    }
}
