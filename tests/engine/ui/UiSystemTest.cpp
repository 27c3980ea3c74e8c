/*
 * Feeds pointers, touches and keys to the UI and checks which control, look area or world tap
 * receives them. Input is queued through Input and takes effect when the world steps; callbacks
 * then write names into a Journal, whose lines show both the receiver and the order. In UiScene,
 * press, move and release step one frame each, while tap puts the press and the release into the
 * same frame. The allocation test calls the UI's frame functions directly instead of stepping the
 * world.
 */
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/ScrollView.h"
#include "support/Journal.h"

using namespace engine;
using uitest::UiScene;

namespace {

// A HUD-like screen: the look area covers the right half (no graphic of its own), a button
// sits inside it, a plain panel image sits inside it too, and the left half is bare.
struct RoutingScene : UiScene {
    Journal journal;
    LookArea& look;
    Button& button;

    RoutingScene()
        : look(element("Look", {960, 360}, {640, 720}).object().addComponent<LookArea>()),
          button(control<Button>("Button", {900, 300}, {100, 60})) {
        graphic("Panel", {1100, 600}, {200, 100});
        // The callbacks hold this scene's address, so a RoutingScene has to stay where it was
        // built.
        look.fingerTouched().add([this] { journal.add("look.touched"); });
        look.fingerLifted().add([this] { journal.add("look.lifted"); });
        button.pressedDown().add([this] { journal.add("button.down"); });
        button.clicked().add([this] { journal.add("button.click"); });
    }
};

TEST(UiSystem, PressGoesToTheUiThenTheLookAreaThenTheWorld) {
    struct Case {
        const char* what;
        Vec2 at;
        const char* expected;  // the journal line, or "world", or "" for a blocked press
    };
    // The button spans 850..950 by 270..330, so (850, 270) is its exact corner and still counts as
    // inside. The look area covers x from 640 to 1280, so (300, 300) misses it.
    const Case cases[] = {
        {"button inside the look area", {900, 300}, "button.down"},
        {"button edge", {850, 270}, "button.down"},
        {"bare look area", {700, 100}, "look.touched"},
        {"panel without a control", {1100, 600}, ""},
        {"bare screen outside the look area", {300, 300}, "world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case keeps a held press or a pending tap from reaching the next
        // one.
        RoutingScene s;
        s.press(c.at);
        const std::string expected = c.expected;
        const std::optional<Vec2> tap = s.ui.takeWorldTap();
        EXPECT_EQ(tap.has_value(), expected == "world");
        if (tap) {
            EXPECT_EQ(*tap, c.at);
        }
        // For the panel, both checks matter: no world tap and an empty journal together mean the
        // image swallowed the press.
        if (expected == "world" || expected.empty())
            EXPECT_TRUE(s.journal.lines.empty());
        else
            EXPECT_EQ(s.journal.lines, std::vector<std::string>{expected});
        EXPECT_EQ(s.look.fingerDown(), expected == "look.touched");
    }
}

TEST(UiSystem, WorldTapIsTakenOnceAndLastsOneFrame) {
    RoutingScene s;
    s.tap({100, 100});
    ASSERT_TRUE(s.ui.pendingWorldTap().has_value());
    EXPECT_EQ(s.ui.takeWorldTap(), std::optional<Vec2>(Vec2(100, 100)));
    EXPECT_FALSE(s.ui.takeWorldTap().has_value());

    s.tap({200, 100});
    // tap has already stepped once and left the tap pending; this second step is the one that
    // drops it.
    s.world.step();
    EXPECT_FALSE(s.ui.takeWorldTap().has_value()) << "a tap nobody took is dropped next frame";

    s.input.pointerMove({300, 300});
    s.release({300, 300});
    EXPECT_FALSE(s.ui.takeWorldTap().has_value()) << "moves and releases are not taps";
}

TEST(UiSystem, DrawOrderDecidesTheTopmostTarget) {
    UiScene s;
    Journal journal;
    // name is copied into the callback because the parameter is gone once watch returns, while
    // journal outlives the buttons' use of it.
    auto watch = [&](Button& b, std::string name) {
        b.pressedDown().add([&journal, name] { journal.add(name); });
    };
    // Siblings overlapping at (100, 100): the later sibling draws on top.
    watch(s.control<Button>("first", {100, 100}, {100, 100}), "first");
    // first spans x 50..150 and second 70..170, so x = 60 reaches only first and x = 110 lies in
    // both.
    watch(s.control<Button>("second", {120, 100}, {100, 100}), "second");
    // A child over its parent at (400, 100).
    Button& parent = s.control<Button>("parent", {400, 100}, {200, 200});
    watch(parent, "parent");
    // The centre counts from the parent's bottom-left corner, (300, 0), which puts the child at
    // (350, 50) on the screen, 40 units wide. (480, 180) is therefore inside the parent but clear
    // of the child.
    watch(s.control<Button>("child", {50, 50}, {40, 40}, &parent.object()), "child");
    // A second canvas with a higher sort order, made first in a lower one's place at (700, 100).
    SceneObject& top = s.world.createObject("Top");
    top.addComponent<Canvas>().sortOrder = 5;
    watch(s.control<Button>("overlay", {700, 100}, {100, 100}, &top), "overlay");
    // Made after overlay yet expected to lose to it, so the canvas sort order outweighs the order
    // of creation.
    watch(s.control<Button>("under", {700, 100}, {100, 100}), "under");

    struct Case {
        Vec2 at;
        const char* expected;
    };
    const Case cases[] = {{{60, 100}, "first"},
                          {{110, 100}, "second"},
                          {{350, 50}, "child"},
                          {{480, 180}, "parent"},
                          {{700, 100}, "overlay"}};
    for (const Case& c : cases) {
        journal.clear();
        s.tap(c.at);
        EXPECT_EQ(journal.lines, std::vector<std::string>{c.expected}) << c.expected;
    }

    // Hidden or non-target graphics are not hit: the one below takes the press.
    top.setActive(false);
    journal.clear();
    s.tap({700, 100});
    EXPECT_EQ(journal.lines, std::vector<std::string>{"under"});
    // The object stays active; only its image stops taking the pointer, so the press falls through
    // to first.
    s.world.find("second")->getComponent<Image>()->raycastTarget = false;
    journal.clear();
    s.tap({110, 100});
    EXPECT_EQ(journal.lines, std::vector<std::string>{"first"});
}

TEST(UiSystem, ButtonClicksOnlyWhenReleasedOverItself) {
    struct Case {
        const char* what;
        Vec2 releaseAt;
        bool sameFrame;
        bool clicks;
    };
    const Case cases[] = {
        {"released over it", {205, 205}, false, true},
        {"pressed and released in one frame", {200, 200}, true, true},
        {"released outside", {400, 200}, false, false},
        {"released over another button", {600, 200}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiScene s;
        Journal journal;
        Button& a = s.control<Button>("a", {200, 200}, {100, 100});
        Button& b = s.control<Button>("b", {600, 200}, {100, 100});
        a.clicked().add([&] { journal.add("a.click"); });
        a.releasedUp().add([&] { journal.add("a.up"); });
        b.pressedDown().add([&] { journal.add("b.down"); });
        b.clicked().add([&] { journal.add("b.click"); });
        // This queues the press without stepping, so the case decides whether the release arrives
        // in the same frame or a later one.
        s.input.pointerDown({200, 200});
        if (!c.sameFrame) s.world.step();
        // In the one-frame case no step has run yet, so held() is not tested there.
        EXPECT_TRUE(a.held() || c.sameFrame);
        s.input.pointerMove(c.releaseAt);
        s.release(c.releaseAt);
        // a.up is expected wherever the release lands, and it comes before the click. Since b also
        // writes to this journal, the comparison shows as well that a release over b neither
        // presses nor clicks it.
        std::vector<std::string> expected{"a.up"};
        if (c.clicks) expected.push_back("a.click");
        EXPECT_EQ(journal.lines, expected);
        EXPECT_FALSE(a.held());
    }
}

TEST(UiSystem, FingersAreRoutedIndependently) {
    UiScene s;
    Joystick& stick = s.control<Joystick>("Stick", {200, 200}, {200, 200});
    // With no dead zone the stick's value is the plain offset over its reach: 50 units of the
    // 100-unit half width give 0.5.
    stick.deadZone = 0;
    LookArea& look = s.element("Look", {960, 360}, {640, 720}).object().addComponent<LookArea>();
    s.input.touchDown(0, {200, 200});
    s.input.touchDown(1, {900, 300});
    s.world.step();
    s.input.touchMove(0, {250, 200});
    s.input.touchMove(1, {930, 300});
    s.world.step();
    EXPECT_FLOAT_EQ(stick.horizontal(), 0.5f);
    EXPECT_TRUE(look.fingerDown());
    EXPECT_GT(look.horizontal(), 0);
    // Only finger 1 goes up; finger 0 gets no further input, so the stick has to keep its last
    // value by itself.
    s.input.touchUp(1, {930, 300});
    s.world.step();
    EXPECT_FALSE(look.fingerDown());
    EXPECT_TRUE(stick.held()) << "lifting the look finger leaves the stick held";
    EXPECT_FLOAT_EQ(stick.horizontal(), 0.5f);
}

TEST(UiSystem, ButtonInsideAScrollViewIsLetGoWhenTheDragStarts) {
    UiScene s;
    ScrollView& view = s.control<ScrollView>("View", {640, 360}, {400, 200});
    RectTransform& content = s.element("Content", {400, 100}, {800, 200}, &view.object());
    view.setContent(&content);
    // Without inertia the final position depends on the drag alone.
    view.inertia = false;
    Journal journal;
    // The view's bottom-left corner is (440, 260) and the content starts there, so the button's
    // centre is at (440 + 200, 260 + 100) = (640, 360), under the press below.
    Button& button = s.control<Button>("Button", {200, 100}, {100, 100}, &content.object());
    button.releasedUp().add([&] { journal.add("button.up"); });
    button.clicked().add([&] { journal.add("button.click"); });
    view.beginDrag().add([&](const PointerEvent&) { journal.add("view.begin"); });

    s.press({640, 360});  // the button, at the middle of the view
    s.move({635, 360});   // inside the threshold: still the button's press
    EXPECT_TRUE(button.held());
    // Now 60 units from the press, the drag passes from the button to the view: the button is
    // released first, then the view begins, and the later release brings no click.
    s.move({580, 360});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"button.up", "view.begin"}));
    s.release({580, 360});
    EXPECT_FALSE(journal.has("button.click"));
    // The content moves by the full 640 - 580 = 60, including the 5 units covered before the drag
    // started.
    EXPECT_FLOAT_EQ(content.anchoredPosition.x, 400 - 60);
}

TEST(UiSystem, SteadyFramesDoNotAllocate) {
    UiScene s;
    Joystick& stick = s.control<Joystick>("Stick", {200, 200}, {200, 200});
    LookArea& look = s.element("Look", {960, 360}, {640, 720}).object().addComponent<LookArea>();
    ScrollView& view = s.control<ScrollView>("View", {640, 600}, {400, 100});
    view.setContent(&s.element("Content", {400, 50}, {800, 100}, &view.object()));
    s.control<Button>("Button", {640, 360}, {100, 100});
    s.input.touchDown(0, {200, 200});
    s.input.touchDown(1, {900, 300});
    // These frames put both fingers down and let first-use allocations happen before counting
    // begins.
    s.world.runFrames(3);
    ASSERT_TRUE(stick.held());
    ASSERT_TRUE(look.fingerDown());

    // The counter is read before and after, so allocations made during setup do not matter.
    const long before = uitest::allocationCount();
    for (int i = 0; i < 30; ++i) {
        s.input.touchMove(0, {200.0f + static_cast<float>(i), 210});
        s.input.touchMove(1, {900.0f + static_cast<float>(i), 300});
        s.input.keyDown(Key::W);
        // Calling beginFrame and render directly keeps the other work of a world step out of the
        // count.
        s.ui.beginFrame(1.0f / 60);
        s.ui.render();
    }
    EXPECT_EQ(uitest::allocationCount() - before, 0);
}

}  // namespace
