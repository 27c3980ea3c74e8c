/*
 * Checks how an on-screen stick turns a finger's offset from its centre into axis values, first
 * through the static axesFor and then through a live control. Presses and moves set the value and
 * shift the handle, while release or deactivation returns the value to zero. With no finger on it,
 * the stick reads the keyboard instead. Most live tests set the dead zone to 0 so that the value
 * is simply offset / radius.
 */
#include "engine/ui/Joystick.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"

using namespace engine;
using uitest::UiScene;

namespace {

TEST(Joystick, AxesFromTheOffsetRelativeToTheRadiusWithADeadZone) {
    struct Case {
        Vec2 offset;
        float deadZone;
        Vec2 expected;
    };
    // Radius 100 throughout.
    const Case cases[] = {
        {{0, 0}, 0.1f, {0, 0}},
        {{50, 0}, 0, {0.5f, 0}},
        {{0, -100}, 0, {0, -1}},
        {{300, 0}, 0, {1, 0}},                  // clamped to the radius
        {{-60, 80}, 0, {-0.6f, 0.8f}},          // length 1 exactly
        {{120, 160}, 0, {0.6f, 0.8f}},          // beyond: direction kept
        {{10, 0}, 0.1f, {0, 0}},                // on the dead zone's edge
        {{-5, 5}, 0.2f, {0, 0}},                // inside it
        {{55, 0}, 0.1f, {0.5f, 0}},             // (0.55 - 0.1) / 0.9
        {{100, 0}, 0.1f, {1, 0}},               // full at the radius
        {{0, 37.5f}, 0.25f, {0, 1.0f / 6.0f}},  // (0.375 - 0.25) / 0.75
        {{40, 0}, 1, {0, 0}},                   // a dead zone of the whole radius
    };
    for (const Case& c : cases) {
        // The offset's length is taken as a fraction of the radius, capped at 1, and rescaled past
        // the dead zone so that output grows from 0 at its edge. For 120,160 the length is 200,
        // capped to 1, which keeps the direction 0.6,0.8.
        const Vec2 v = Joystick::axesFor(c.offset, 100, c.deadZone);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.offset.x << "," << c.offset.y;
    }
}

TEST(Joystick, FingerDragDrivesTheAxesAndTheHandle) {
    // A screen twice the reference: offsets are measured in canvas units.
    UiScene s({2560, 1440});
    // Centred at 200,200 units with a radius of 100, so at two pixels per unit its centre is pixel
    // 400,400.
    Joystick& stick = s.control<Joystick>("Stick", {200, 200}, {200, 200});
    RectTransform& knob = s.element("Knob", {0, 0}, {50, 50}, &stick.object());
    // Anchored to the stick's centre, the knob's anchoredPosition equals its offset from that
    // centre.
    knob.setAnchors(Vec2(0.5f), Vec2(0.5f));
    stick.handle = &knob;
    stick.deadZone = 0;
    s.press({400, 400});  // the centre, in pixels
    EXPECT_TRUE(stick.held());
    EXPECT_EQ(stick.value(), Vec2(0));
    // Each canvas unit is 2 pixels, so this is an offset of 30,-40 units, and 30 / 100 gives 0.3.
    s.move({400 + 2 * 30, 400 - 2 * 40});
    EXPECT_FLOAT_EQ(stick.axis("Horizontal"), 0.3f);
    EXPECT_FLOAT_EQ(stick.axis("Vertical"), -0.4f);
    // An axis the stick does not drive reads 0.
    EXPECT_EQ(stick.axis("Fire1"), 0);
    EXPECT_EQ(knob.anchoredPosition, Vec2(30, -40));
    // 300 units is three times the radius: the value stops at 1 and the knob at 100.
    s.move({400 + 2 * 300, 400});
    EXPECT_FLOAT_EQ(stick.horizontal(), 1);
    EXPECT_EQ(knob.anchoredPosition, Vec2(100, 0)) << "the knob stays on the rim";
    s.release({1000, 400});
    EXPECT_EQ(stick.value(), Vec2(0));
    EXPECT_EQ(knob.anchoredPosition, Vec2(0));
}

TEST(Joystick, DeactivatedWhileHeldGoesBackToZero) {
    UiScene s;
    SceneObject& hud = s.root.createChild("HUDItems");
    Joystick& stick = s.control<Joystick>("Stick", {200, 200}, {200, 200}, &hud);
    stick.deadZone = 0;
    s.press({200, 200});
    s.move({260, 200});
    ASSERT_FLOAT_EQ(stick.horizontal(), 0.6f);
    hud.setActive(false);
    EXPECT_EQ(stick.value(), Vec2(0)) << "at once, before the next frame";
    EXPECT_FALSE(stick.held());
    // The finger is still down throughout, so neither this move nor the one after reactivation may
    // revive the drag.
    s.move({280, 200});
    hud.setActive(true);
    s.move({290, 200});
    EXPECT_EQ(stick.value(), Vec2(0)) << "the old finger no longer drives it";
    s.release({290, 200});
    s.press({200, 250});
    // The offset counts from the stick's centre, not from the press: 300 - 200 = 100 gives 1,
    // where the press point would give only 0.5.
    s.move({200, 300});
    EXPECT_FLOAT_EQ(stick.vertical(), 1) << "a new press works";
}

TEST(Joystick, KeyboardDrivesItWhileNoFingerHoldsIt) {
    UiScene s;
    Joystick& stick = s.control<Joystick>("Stick", {200, 200}, {200, 200});
    s.input.keyDown(Key::W);
    s.world.step();
    EXPECT_EQ(stick.value(), Vec2(0, 1));
    s.input.keyDown(Key::Right);
    s.world.step();
    // Both keys give 1,1, of length sqrt(2); dividing by it leaves about 0.707 on each axis.
    EXPECT_NEAR(stick.horizontal(), std::sqrt(0.5f), 1e-6f) << "diagonals are normalised";
    EXPECT_NEAR(stick.vertical(), std::sqrt(0.5f), 1e-6f);

    stick.deadZone = 0;
    // W and Right are still held. The press alone, 50 units left of the centre, sets the value
    // without any move.
    s.press({150, 200});
    EXPECT_FLOAT_EQ(stick.horizontal(), -0.5f) << "a finger overrides the keys";
    s.release({150, 200});
    // The keys have to go up too, or the stick would follow them again once the finger has left.
    s.input.keyUp(Key::W);
    s.input.keyUp(Key::Right);
    s.world.step();
    EXPECT_EQ(stick.value(), Vec2(0));

    stick.useKeyboard = false;
    s.input.keyDown(Key::A);
    s.world.step();
    EXPECT_EQ(stick.value(), Vec2(0));
}

}  // namespace
