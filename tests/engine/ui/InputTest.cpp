/*
 * Checks that input events are queued when fed and turned into per-frame state by the next world
 * step. The tests feed keys, mouse buttons or touches, step, then read held states, edges, axes
 * and touch phases. Edges and finished touches last for one frame, so the number of steps between
 * feeding and reading matters.
 */
#include "engine/ui/Input.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"

using namespace engine;
using uitest::UiScene;

namespace {

TEST(Input, KeysHaveHeldPressedAndReleasedEdges) {
    UiScene s;
    s.input.keyDown(Key::E);
    EXPECT_FALSE(s.input.keyHeld(Key::E)) << "fed events apply at the next frame";
    s.world.step();
    EXPECT_TRUE(s.input.keyHeld(Key::E));
    EXPECT_TRUE(s.input.keyPressed(Key::E));
    // There is no keyUp before this second keyDown, so the key stays held and gets no new pressed
    // edge.
    s.input.keyDown(Key::E);  // key repeat
    s.world.step();
    EXPECT_TRUE(s.input.keyHeld(Key::E));
    EXPECT_FALSE(s.input.keyPressed(Key::E)) << "a repeat is not a new press";
    s.input.keyUp(Key::E);
    s.input.keyDown(Key::Back);
    s.world.step();
    EXPECT_FALSE(s.input.keyHeld(Key::E));
    EXPECT_TRUE(s.input.keyReleased(Key::E));
    EXPECT_TRUE(s.input.keyHeld(Key::Back));
    EXPECT_FALSE(s.input.keyHeld(Key::Escape));
    s.world.step();
    EXPECT_FALSE(s.input.keyReleased(Key::E));
    // Back is still down here, and no keyUp is fed for it; releaseAll has to let it go.
    s.input.releaseAll();
    s.world.step();
    EXPECT_FALSE(s.input.keyHeld(Key::Back));
}

TEST(Input, EngineAxesFromKeysAndButtons) {
    struct Case {
        std::vector<Key> keys;
        int button;  // held mouse button, or -1
        float horizontal, vertical, fire1, fire2;
    };
    const Case cases[] = {
        {{}, -1, 0, 0, 0, 0},
        {{Key::D}, -1, 1, 0, 0, 0},
        {{Key::Left}, -1, -1, 0, 0, 0},
        {{Key::A, Key::D}, -1, 0, 0, 0, 0},
        {{Key::W, Key::Right}, -1, 1, 1, 0, 0},
        {{Key::S, Key::Up, Key::Down}, -1, 0, 0, 0, 0},
        {{Key::Down}, -1, 0, -1, 0, 0},
        {{Key::Control}, -1, 0, 0, 1, 0},
        {{Key::Alt}, -1, 0, 0, 0, 1},
        {{}, 0, 0, 0, 1, 0},
        {{}, 1, 0, 0, 0, 1},
    };
    // Opposite directions cancel, and two keys for the same direction count once: S and Down
    // together give -1, so adding Up gives 0, not -1.
    for (const Case& c : cases) {
        // A new scene for each case keeps keys held in one from leaking into the next.
        UiScene s;
        for (Key k : c.keys)
            s.input.keyDown(k);
        // Button 0 feeds Fire1 and button 1 feeds Fire2, matching Control and Alt.
        if (c.button >= 0) s.input.pointerDown({10, 10}, c.button);
        s.world.step();
        EXPECT_EQ(s.input.axis("Horizontal"), c.horizontal);
        EXPECT_EQ(s.input.axis("Vertical"), c.vertical);
        EXPECT_EQ(s.input.axis("Fire1"), c.fire1);
        EXPECT_EQ(s.input.axis("Fire2"), c.fire2);
        EXPECT_EQ(s.input.axis("Jump"), 0);
    }
}

TEST(Input, PointerEdgesAndTouchPhases) {
    UiScene s;
    // Both events fall in one frame, so the two edges show together while held is already false,
    // and the position is that of the last event.
    s.input.pointerDown({5, 6});
    s.input.pointerUp({7, 8});
    s.world.step();
    EXPECT_TRUE(s.input.pointerDownThisFrame());
    EXPECT_TRUE(s.input.pointerUpThisFrame()) << "a quick tap shows both edges";
    EXPECT_FALSE(s.input.pointerHeld());
    EXPECT_EQ(s.input.pointerPosition(), Vec2(7, 8));

    s.input.touchDown(4, {100, 100});
    s.world.step();
    ASSERT_EQ(s.input.touches().size(), 1u);
    EXPECT_EQ(s.input.touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(s.input.pointerDownThisFrame()) << "the first finger drives the pointer";
    s.input.touchDown(9, {300, 300});
    s.input.touchMove(4, {110, 100});
    // Two moves in one frame add up: from 100,100 to 120,105 the delta is 20,5, not the 10,5 of
    // the last move alone.
    s.input.touchMove(4, {120, 105});
    s.world.step();
    EXPECT_EQ(s.input.touch(4)->phase, TouchPhase::Moved);
    EXPECT_EQ(s.input.touch(4)->delta, Vec2(20, 5));
    EXPECT_EQ(s.input.touch(9)->phase, TouchPhase::Began);
    EXPECT_EQ(s.input.pointerPosition(), Vec2(120, 105));
    s.input.touchMove(9, {310, 300});
    // Finger 4 sent nothing this frame, which makes it Stationary rather than leaving it Moved.
    s.world.step();
    EXPECT_EQ(s.input.touch(4)->phase, TouchPhase::Stationary);
    EXPECT_EQ(s.input.pointerPosition(), Vec2(120, 105)) << "a second finger does not";
    s.input.touchUp(4, {120, 105});
    s.input.touchCancel(9);
    // Lifted and cancelled touches stay listed for this frame so their final phase can be read;
    // the next step removes them.
    s.world.step();
    EXPECT_EQ(s.input.touch(4)->phase, TouchPhase::Ended);
    EXPECT_EQ(s.input.touch(9)->phase, TouchPhase::Canceled);
    EXPECT_TRUE(s.input.pointerUpThisFrame());
    s.world.step();
    EXPECT_TRUE(s.input.touches().empty());
}

}  // namespace
