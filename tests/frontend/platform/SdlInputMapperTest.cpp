// SDL events become the engine's input state, in pixels from the bottom-left.
#include "engine/runtime/FrameSystems.h"
#include "frontend/platform/SdlInputMapper.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Input.h"

using engine::Key;
using engine::Vec2;

namespace {

// A button event at a position in window points, counted from the top-left as SDL does. The which
// argument names the mouse; SDL_TOUCH_MOUSEID there marks an event SDL made from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top-left, not in points
// like the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

// Takes the value as -1 to 1 and scales it to SDL's 16-bit range, so -0.9 becomes -29490. On a
// stick's Y axis negative is up.
SDL_Event axis(Uint8 which, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = which;
    e.caxis.value = static_cast<Sint16>(value * 32767);
    return e;
}

SDL_Event button(Uint32 type, Uint8 which) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = which;
    return e;
}

// Feeding an event only hands it to the mapper; the tests step the world once before they look at
// the input, since pressed and held states are per frame. The world is declared first because
// input refers into it and mapper is built on input.
struct SdlInputMapperTest : ::testing::Test {
    engine::World world{engine::frameSystems()};
    engine::Input& input = engine::Input::of(world);
    SdlInputMapper mapper{input};
    void feed(const SDL_Event& e) { mapper.handle(e); }
    void frame() { world.step(); }
};

}  // namespace

TEST_F(SdlInputMapperTest, MouseAndFingersArriveInPixelsFromTheBottomLeft) {
    mapper.setWindowSize({640, 360}, {1280, 720});  // a HiDPI window: 2 pixels per point
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    frame();
    EXPECT_TRUE(input.pointerDownThisFrame(0));
    // At 2 pixels per point (100, 50) becomes (200, 100) from the top, and 720 - 100 = 620 from
    // the bottom.
    EXPECT_EQ(input.pointerPosition(), Vec2(200, 620));

    feed(mouseButton(SDL_MOUSEBUTTONUP, 100, 50));
    // SDL's copies of touches as mouse events must not press the pointer a second time.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    frame();
    EXPECT_FALSE(input.pointerHeld(0));

    feed(finger(SDL_FINGERDOWN, 7001, 0.25f, 0.5f));
    feed(finger(SDL_FINGERDOWN, 7002, 0.75f, 0.0f));
    frame();
    ASSERT_EQ(input.touches().size(), 2u);
    ASSERT_NE(input.touch(0), nullptr);
    // Fractions scale by the pixel size and y is flipped: 0.25 * 1280 = 320 and (1 - 0.5) * 720 =
    // 360. The second finger, at the very top, lands on 0.75 * 1280 = 960 and 720.
    EXPECT_EQ(input.touch(0)->position, Vec2(320, 360));
    ASSERT_NE(input.touch(1), nullptr);
    EXPECT_EQ(input.touch(1)->position, Vec2(960, 720));

    // A lifted finger frees its id for the next one.
    feed(finger(SDL_FINGERUP, 7001, 0.25f, 0.5f));
    frame();
    feed(finger(SDL_FINGERDOWN, 7003, 0.5f, 0.5f));
    frame();
    // SDL's id 7003 is new, yet the finger takes index 0, which 7001 gave up, while 7002 still
    // holds index 1. The engine sees these small indices and not SDL's ids.
    ASSERT_NE(input.touch(0), nullptr);
    EXPECT_EQ(input.touch(0)->position, Vec2(640, 360));
}

TEST_F(SdlInputMapperTest, KeysMapToTheGamesKeysAndRepeatsAreIgnored) {
    const std::pair<SDL_Scancode, Key> table[] = {
        {SDL_SCANCODE_W, Key::W},           {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_E, Key::E},           {SDL_SCANCODE_F, Key::F},
        {SDL_SCANCODE_H, Key::H},           {SDL_SCANCODE_RSHIFT, Key::Shift},
        {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_AC_BACK, Key::Back}};
    // Each key goes through press, repeat and release with a frame after each, because keyPressed
    // holds just for the frame of the press while keyHeld lasts until the release. Ending with the
    // key up leaves a clean state for the next row.
    for (const auto& [code, expected] : table) {
        ASSERT_EQ(SdlInputMapper::keyFor(code), expected) << SDL_GetScancodeName(code);
        feed(key(SDL_KEYDOWN, code));
        frame();
        EXPECT_TRUE(input.keyPressed(expected)) << SDL_GetScancodeName(code);
        feed(key(SDL_KEYDOWN, code, 1));
        frame();
        EXPECT_TRUE(input.keyHeld(expected));
        EXPECT_FALSE(input.keyPressed(expected)) << "a key repeat is not a new press";
        feed(key(SDL_KEYUP, code));
        frame();
        EXPECT_FALSE(input.keyHeld(expected));
    }
    // keyFor gives an empty result for a key the game has no use for.
    EXPECT_FALSE(SdlInputMapper::keyFor(SDL_SCANCODE_F11)) << "F11 belongs to the window";
}

TEST_F(SdlInputMapperTest, ControllerSticksAndButtonsDriveTheMovementAndActionKeys) {
    // The stick acts as a key with two thresholds. Pushed to -0.9 it presses W, eased to -0.4 it
    // keeps W held, and at -0.1 it lets go, so a stick wavering around one value does not make the
    // key flicker.
    feed(axis(SDL_CONTROLLER_AXIS_LEFTY, -0.9f));
    frame();
    EXPECT_TRUE(input.keyHeld(Key::W)) << "stick up walks forward";
    feed(axis(SDL_CONTROLLER_AXIS_LEFTY, -0.4f));
    frame();
    EXPECT_TRUE(input.keyHeld(Key::W)) << "between the thresholds it keeps walking";
    feed(axis(SDL_CONTROLLER_AXIS_LEFTY, -0.1f));
    frame();
    EXPECT_FALSE(input.keyHeld(Key::W));

    // Both the left shoulder and the left stick's click map to Shift, so this table is not one to
    // one.
    const std::pair<Uint8, Key> buttons[] = {{SDL_CONTROLLER_BUTTON_A, Key::E},
                                             {SDL_CONTROLLER_BUTTON_B, Key::H},
                                             {SDL_CONTROLLER_BUTTON_X, Key::F},
                                             {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::Shift},
                                             {SDL_CONTROLLER_BUTTON_LEFTSTICK, Key::Shift},
                                             {SDL_CONTROLLER_BUTTON_START, Key::Escape},
                                             {SDL_CONTROLLER_BUTTON_BACK, Key::Back}};
    for (const auto& [which, expected] : buttons) {
        feed(button(SDL_CONTROLLERBUTTONDOWN, which));
        frame();
        EXPECT_TRUE(input.keyHeld(expected))
            << SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(which));
        feed(button(SDL_CONTROLLERBUTTONUP, which));
        frame();
        EXPECT_FALSE(input.keyHeld(expected));
    }

    // Two controls hold Shift at the same time. The key may go up only when the last of them lets
    // go, so the mapper has to keep count of its sources and not just pass on each release.
    feed(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    feed(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f));
    frame();
    EXPECT_TRUE(input.keyHeld(Key::Shift));
    feed(button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    frame();
    EXPECT_TRUE(input.keyHeld(Key::Shift)) << "the trigger still holds sprint";
    feed(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f));
    frame();
    EXPECT_FALSE(input.keyHeld(Key::Shift));

    feed(axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f));
    // A held stick sends no further events, so its turning is added up by tick from the time
    // passed, here half a second. takeLook then hands over the sum and resets it, which keeps one
    // motion from being applied twice.
    mapper.tick(0.5f);
    const Vec2 look = mapper.takeLook();
    EXPECT_GT(look.x, 10.0f) << "the right stick turns right";
    EXPECT_EQ(look.y, 0.0f);
    EXPECT_EQ(mapper.takeLook(), Vec2(0)) << "taking the look empties it";
}

TEST_F(SdlInputMapperTest, CapturedMouseTurnsTheViewInsteadOfMovingThePointer) {
    // Look is the relative motion times the sensitivity: 10 * 0.2 = 2 and -5 * 0.2 = -1. The
    // absolute position 500, 500 must be ignored.
    mapper.setMouseLook(true, 0.2f);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 500;
    motion.motion.y = 500;
    motion.motion.xrel = 10;
    motion.motion.yrel = -5;
    feed(motion);
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 500, 500));
    frame();
    EXPECT_EQ(mapper.takeLook(), Vec2(2, -1));
    // While the mouse is captured a click does not press the pointer, nor does it move it from its
    // starting point.
    EXPECT_FALSE(input.pointerHeld(0));
    EXPECT_EQ(input.pointerPosition(), Vec2(0));
}

TEST_F(SdlInputMapperTest, EscapeTheBackKeyStartAndBackPause) {
    const struct {
        const char* what;
        SDL_Event event;
        bool pauses;
    } cases[] = {
        {"Escape", key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), true},
        {"the back key", key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK), true},
        {"Escape held down (a repeat)", key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 1), false},
        {"Escape let go", key(SDL_KEYUP, SDL_SCANCODE_ESCAPE), false},
        {"E", key(SDL_KEYDOWN, SDL_SCANCODE_E), false},
        {"Start", button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START), true},
        {"Back", button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK), true},
        {"Start let go", button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START), false},
        {"A", button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), false},
    };
    // isPause is static and judges one event by itself, so the mapper needs no state for it. Only
    // a fresh press counts, which is why the repeat and the releases are in the table.
    for (const auto& c : cases)
        EXPECT_EQ(SdlInputMapper::isPause(c.event), c.pauses) << c.what;
}

TEST_F(SdlInputMapperTest, ReleasingAllLetsTheControllerPressAgain) {
    feed(axis(SDL_CONTROLLER_AXIS_LEFTY, -0.9f));
    feed(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    frame();
    ASSERT_TRUE(input.keyHeld(Key::W));
    // Releasing has to clear the mapper's own record of the stick and button as well as the
    // engine's keys. If it still took the stick as pushed, the same -0.9 sent below would look
    // like no change and W would stay up.
    mapper.releaseAll();
    frame();
    EXPECT_FALSE(input.keyHeld(Key::W));
    EXPECT_FALSE(input.keyHeld(Key::E));
    feed(axis(SDL_CONTROLLER_AXIS_LEFTY, -0.9f));
    feed(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    frame();
    EXPECT_TRUE(input.keyHeld(Key::W)) << "the stick walks again after a pause";
    EXPECT_TRUE(input.keyHeld(Key::E));
}
