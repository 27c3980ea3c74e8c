/*
 * Tests how Button turns taps and key presses into callbacks, and how click bindings from content
 * are read, checked and run. A scene places a button at (200, 200); tests tap that point, or send
 * key events and step the world, then compare what was called, in order, with an expected list.
 * ButtonScene adds a DoorPanel whose operations write to a shared Journal, while tests on a plain
 * UiScene collect events in a local list. FakeReadContext gathers load errors so that a bad
 * binding can be recognised by its message.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "UiTestScene.h"
#include "engine/data/ReadContext.h"
#include "support/Journal.h"

using namespace engine;
using uitest::UiScene;

namespace {

// Shared by the component's operations and the captureless listeners. ButtonScene clears it on
// construction, so a test that builds none may still find old lines in it.
Journal journal;

// A game-side component with named operations for bindings to reach.
class DoorPanel : public Component {
public:
    void OpenDoor() { journal.add("OpenDoor"); }
    void SetLevel(int level) { journal.add("SetLevel " + std::to_string(level)); }
    void Say(std::string text) { journal.add("Say " + text); }
    // Left out of describe, so code reaches it through a member pointer, but a binding cannot
    // reach it by name.
    void onClickedInCode() { journal.add("member"); }
    // Ties the names that bindings use to member functions, whose parameters decide which
    // arguments a binding may pass.
    static void describe(Description<DoorPanel>& d) {
        d.op("OpenDoor", &DoorPanel::OpenDoor)
            .op("SetLevel", &DoorPanel::SetLevel)
            .op("Say", &DoorPanel::Say);
    }
};

// Stands in for the scene loader: paths resolve below one root, at once; errors are kept.
class FakeReadContext : public ReadContext {
public:
    explicit FakeReadContext(SceneObject& root) : root_(root) {}
    void error(std::string_view message) override { errors.emplace_back(message); }
    // Calls done before returning, so once the validators have run, errors is complete and can be
    // checked straight away. An empty path means the root itself; for a path that finds nothing,
    // an error is kept and done is not called.
    void resolveObject(const std::string& path, std::function<void(SceneObject&)> done) override {
        SceneObject* o = path.empty() ? &root_ : root_.findChild(path);
        if (o)
            done(*o);
        else
            error("no object at '" + path + "'");
    }
    AssetCache& assets() override { return root_.world().assets(); }
    std::vector<std::string> errors;

private:
    SceneObject& root_;
};

// UiScene is the base and so is complete before the members are initialised, which lets the
// initialiser list use control() and root.
struct ButtonScene : UiScene {
    Button& button;
    DoorPanel& panel;
    ButtonScene()
        : button(control<Button>("Button", {200, 200}, {100, 100})),
          panel(root.createChild("HUD").addComponent<DoorPanel>()) {
        world.registry().add<DoorPanel>("DoorPanel");
        journal.clear();
    }
    // DoorPanel registers after the scene's components exist; make one that carries its type.
    DoorPanel& typedPanel() {
        return root.findChild("HUD")->createChild("Panel").addComponent<DoorPanel>();
    }
};

// An arg left at its default is an empty Value and stands for no argument: OpenDoor accepts that,
// SetLevel refuses it.
UiBinding binding(std::string target, std::string op, Value arg = {}, std::string type = "") {
    UiBinding b;
    b.target = std::move(target);
    b.component = std::move(type);
    b.operation = std::move(op);
    b.arg = std::move(arg);
    return b;
}

TEST(Button, ListenersAddedInCodeAreRemovedByIdOrByTheSameOwnerAndFunction) {
    ButtonScene s;
    DoorPanel& owner = s.panel;
    const ListenerId fn = s.button.addClickListener([] { journal.add("lambda"); });
    s.button.addClickListener(&owner, &DoorPanel::onClickedInCode);
    // Adding the same owner and function again makes a second registration, so one tap calls it
    // twice.
    s.button.addClickListener(&owner, &DoorPanel::onClickedInCode);
    s.tap({200, 200});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"lambda", "member", "member"}));

    journal.clear();
    EXPECT_TRUE(s.button.removeClickListener(fn));
    EXPECT_FALSE(s.button.removeClickListener(fn)) << "an id removes one listener once";
    // Takes away one of the two registrations, so a tap still reaches the other. After the second
    // removal below there is nothing left to find, and a third returns false.
    EXPECT_TRUE(s.button.removeClickListener(&owner, &DoorPanel::onClickedInCode));
    s.tap({200, 200});
    EXPECT_EQ(journal.lines, std::vector<std::string>{"member"}) << "one of the pair is left";

    journal.clear();
    EXPECT_TRUE(s.button.removeClickListener(&owner, &DoorPanel::onClickedInCode));
    EXPECT_FALSE(s.button.removeClickListener(&owner, &DoorPanel::onClickedInCode));
    s.tap({200, 200});
    EXPECT_TRUE(journal.lines.empty());
}

TEST(Button, ListenerOfADestroyedComponentIsNotCalled) {
    ButtonScene s;
    s.button.addClickListener(&s.panel, &DoorPanel::onClickedInCode);
    s.world.destroy(s.panel.object());
    // After this step the panel is gone, so the tap must not reach its member function through the
    // old pointer.
    s.world.step();
    s.tap({200, 200});
    EXPECT_TRUE(journal.lines.empty());
}

TEST(Button, ContentBindingsAreCheckedWhenLoaded) {
    struct Case {
        const char* what;
        UiBinding b;
        const char* error;  // a fragment of the expected message, or null
    };
    // Arguments are matched by kind: 2.0f is taken for SetLevel's int, while 4 is refused for
    // Say's string. An operation without a parameter rejects an extra argument and does not just
    // ignore it.
    const Case cases[] = {
        {"operation without argument", binding("HUD/Panel", "OpenDoor"), nullptr},
        {"int argument", binding("HUD/Panel", "SetLevel", 3), nullptr},
        {"float for an int converts", binding("HUD/Panel", "SetLevel", 2.0f), nullptr},
        {"named component", binding("HUD/Panel", "Say", std::string("hi"), "DoorPanel"), nullptr},
        {"unknown operation", binding("HUD/Panel", "OpenDor"), "operation named 'OpenDor'"},
        {"unknown component", binding("HUD/Panel", "OpenDoor", {}, "Door"), "no component Door"},
        {"unknown target", binding("HUD/Nothing", "OpenDoor"), "no object at 'HUD/Nothing'"},
        {"argument not taken", binding("HUD/Panel", "OpenDoor", 1), "takes no argument"},
        {"argument missing", binding("HUD/Panel", "SetLevel"), "give the binding an \"arg\""},
        {"argument of another kind", binding("HUD/Panel", "Say", 4), "takes a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonScene s;
        // Must come before the validators, because FakeReadContext looks up HUD/Panel at once.
        s.typedPanel();
        s.button.onClick = {c.b};
        FakeReadContext ctx(s.root);
        for (const auto& validate : s.button.type().validators)
            validate(s.button, ctx);
        if (!c.error) {
            // front() is evaluated on failure alone, when errors holds at least one entry.
            EXPECT_TRUE(ctx.errors.empty()) << ctx.errors.front();
            s.tap({200, 200});
            EXPECT_EQ(journal.lines.size(), 1u);
        } else {
            // ASSERT ends the test here on a wrong count, because the next line reads errors[0].
            ASSERT_EQ(ctx.errors.size(), 1u);
            EXPECT_NE(ctx.errors[0].find(c.error), std::string::npos) << ctx.errors[0];
        }
    }
}

TEST(Button, BindingsRunBeforeCodeListenersWithTheirArguments) {
    ButtonScene s;
    DoorPanel& panel = s.typedPanel();
    ASSERT_TRUE(s.button.bindClick(panel, "SetLevel", 7));
    ASSERT_TRUE(s.button.bindClick(panel, "Say", std::string("boo")));
    // An unknown operation is refused at once, with false and a log entry, and adds no call to the
    // tap below.
    EXPECT_FALSE(s.button.bindClick(panel, "Missing"));
    EXPECT_TRUE(s.world.log().contains("no operation named 'Missing'"));
    s.button.addClickListener([] { journal.add("code"); });
    s.tap({200, 200});
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"SetLevel 7", "Say boo", "code"}));
}

TEST(Button, BindingIsReadFromContent) {
    ButtonScene s;
    FakeReadContext ctx(s.root);
    struct Case {
        const char* json;
        Value arg;
        bool ok;
    };
    // Reading checks the shape and not the operation's name: Move is no operation of DoorPanel and
    // still reads well, since names are left to the validators. An array of two numbers becomes a
    // Vec2. An object as argument, a missing operation and an unknown key are refused.
    const Case cases[] = {
        {R"({"target": "HUD", "operation": "SetLevel", "arg": 4})", Value(4), true},
        {R"({"target": "HUD", "operation": "Move", "arg": [1, 2]})", Value(Vec2(1, 2)), true},
        {R"({"target": "HUD", "operation": "Say", "arg": "x"})", Value(std::string("x")), true},
        {R"({"target": "HUD", "operation": "Say", "arg": {"a": 1}})", Value(), false},
        {R"({"target": "HUD"})", Value(), false},
        {R"({"target": "HUD", "operation": "Say", "colour": 1})", Value(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The cases share ctx, so errors from the previous one must go first.
        ctx.errors.clear();
        UiBinding b;
        FieldTraits<UiBinding>::read(b, nlohmann::json::parse(c.json), ctx);
        EXPECT_EQ(ctx.errors.empty(), c.ok);
        if (c.ok) {
            EXPECT_EQ(b.target, "HUD");
            EXPECT_EQ(b.arg, c.arg);
        }
    }
}

TEST(Button, DeactivatedOrDisabledWhileHeldReportsTheReleaseWithoutAClick) {
    const char* ways[] = {"deactivate parent", "disable button"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        UiScene s;
        SceneObject& group = s.root.createChild("Group");
        Button& button = s.control<Button>("Button", {200, 200}, {100, 100}, &group);
        std::vector<std::string> seen;
        button.pressedDown().add([&] { seen.push_back("down"); });
        button.releasedUp().add([&] { seen.push_back("up"); });
        button.clicked().add([&] { seen.push_back("click"); });
        s.press({200, 200});
        ASSERT_TRUE(button.held());
        // Converted to std::string so that the text is compared and not two pointers.
        if (std::string(way) == "deactivate parent")
            group.setActive(false);
        else
            button.setEnabled(false);
        EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"})) << "reported at once";
        EXPECT_FALSE(button.held());
        // Both are restored before the release, whichever was changed, so that the button could
        // take a click again. The release must still do nothing, as its press has already ended.
        group.setActive(true);
        button.setEnabled(true);
        s.release({200, 200});
        EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"})) << "the old press is gone";
        EXPECT_FALSE(s.ui.takeWorldTap().has_value());
    }
}

TEST(Button, NotInteractableBlocksThePointerButDoesNothing) {
    ButtonScene s;
    s.button.setInteractable(false);
    s.button.pressedDown().add([] { journal.add("down"); });
    s.button.clicked().add([] { journal.add("click"); });
    s.tap({200, 200});
    EXPECT_TRUE(journal.lines.empty());
    // The button keeps the tap from the world behind it, even though none of its own listeners
    // ran.
    EXPECT_FALSE(s.ui.takeWorldTap().has_value());
}

}  // namespace

TEST(Button, ItsKeyPressesAndReleasesItAsAFingerOnItsCentreWould) {
    struct Case {
        const char* what;
        std::vector<std::pair<Key, bool>> keys;  // key, down
        bool covered;                            // a panel lies over the button
        bool disableWhileHeld;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"press and release",
         {{Key::E, true}, {Key::E, false}},
         false,
         false,
         {"down", "up", "click"}},
        {"a repeat is not a second press",
         {{Key::E, true}, {Key::E, true}, {Key::E, false}},
         false,
         false,
         {"down", "up", "click"}},
        {"another key does nothing", {{Key::H, true}, {Key::H, false}}, false, false, {}},
        {"under a panel the key reaches it no more than a finger would",
         {{Key::E, true}, {Key::E, false}},
         true,
         false,
         {}},
        {"disabled while held: released without a click",
         {{Key::E, true}, {Key::E, false}},
         false,
         true,
         {"down", "up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiScene s;
        Button& button = s.control<Button>("Use", {200, 200}, {100, 100});
        button.key = Key::E;
        // 1280 by 720 centred on (640, 360) spans 0 to 1280 and 0 to 720, so the panel covers the
        // button's centre at (200, 200).
        if (c.covered) s.graphic("Panel", {640, 360}, {1280, 720});
        std::vector<std::string> seen;
        button.pressedDown().add([&] { seen.push_back("down"); });
        button.releasedUp().add([&] { seen.push_back("up"); });
        button.clicked().add([&] { seen.push_back("click"); });
        for (const auto& [key, down] : c.keys) {
            if (down)
                s.input.keyDown(key);
            else
                s.input.keyUp(key);
            // One step per key event, so press and release fall in different frames.
            s.world.step();
            // Comes after the step that delivered the press, so the button is held when it is
            // disabled. The "up" is expected from that, and the later key release must add
            // nothing.
            if (down && c.disableWhileHeld) button.setEnabled(false);
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(Button, ItsKeyIsReadFromContentByName) {
    ButtonScene s;
    FakeReadContext ctx(s.root);
    FieldTraits<Key>::read(s.button.key, nlohmann::json("Shift"), ctx);
    EXPECT_TRUE(ctx.errors.empty());
    EXPECT_EQ(s.button.key, Key::Shift);
    // A misspelt name adds one error that quotes it. The first read left errors empty, so the
    // count of 1 belongs to this read.
    FieldTraits<Key>::read(s.button.key, nlohmann::json("Shoft"), ctx);
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_NE(ctx.errors[0].find("unknown Key 'Shoft'"), std::string::npos) << ctx.errors[0];
}
