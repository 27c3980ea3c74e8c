#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "support/Journal.h"

using namespace engine;

namespace {

TEST(SceneObject, PathNamesEveryAncestorFromTheRoot) {
    World world;
    SceneObject& house = world.createObject("House");
    SceneObject& door = house.createChild("Door").createChild("");
    EXPECT_EQ(house.path(), "House");
    EXPECT_EQ(door.parent()->path(), "House/Door");
    // An empty name still adds its separator, so the path ends in a slash and the child below it
    // gets two in a row.
    EXPECT_EQ(door.path(), "House/Door/");
    EXPECT_EQ(door.createChild("Knob").path(), "House/Door//Knob");
}

// Shared by the probes of all worlds in these tests, so it has to be cleared before a test or a
// case relies on positions or counts.
Journal journal;

// Records every lifecycle hook as "<name>.<hook>".
class Probe : public Component {
public:
    explicit Probe(std::string name) : name_(std::move(name)) {}
    void awake() override { journal.add(name_ + ".awake"); }
    void onEnable() override { journal.add(name_ + ".onEnable"); }
    void start() override { journal.add(name_ + ".start"); }
    void update() override { journal.add(name_ + ".update"); }
    void fixedUpdate() override { journal.add(name_ + ".fixedUpdate"); }
    void lateUpdate() override { journal.add(name_ + ".lateUpdate"); }
    void onDisable() override { journal.add(name_ + ".onDisable"); }
    void onDestroy() override { journal.add(name_ + ".onDestroy"); }
    std::string name_;
};

// Records, for each fixed step, whether every probe had started by then.
class StepWatcher : public WorldSystem {
public:
    explicit StepWatcher(World& w) : WorldSystem(w) {}
    // Writes the same entry for each fixed step; its place among the probe's entries is what gets
    // compared.
    void fixedStep(float) override { journal.add("physics"); }
};

class Lifecycle : public ::testing::Test {
protected:
    // The fixture and its world are new for each test, but the journal is global and would still
    // hold the previous test's lines.
    void SetUp() override { journal.clear(); }
    World world;
};

TEST_F(Lifecycle, AwakeOfEveryObjectBeforeAnyStartInDocumentOrder) {
    auto tree = world.createDetached("root");
    tree->addComponent<Probe>("root");
    SceneObject& a = tree->createChild("a");
    a.addComponent<Probe>("a");
    a.createChild("a1").addComponent<Probe>("a1");
    tree->createChild("b").addComponent<Probe>("b");
    EXPECT_TRUE(journal.lines.empty()) << "a detached tree gets no calls";

    world.adopt(std::move(tree));
    // Objects come depth first, parent before child, and each gets its awake directly followed by
    // its onEnable before the next object is touched.
    const std::vector<std::string> expected = {"root.awake", "root.onEnable", "a.awake",
                                               "a.onEnable", "a1.awake",      "a1.onEnable",
                                               "b.awake",    "b.onEnable"};
    EXPECT_EQ(journal.lines, expected);
    world.step();
    // The eight entries above fill indexes 0 to 7, so the first start lands at 8, and the starts
    // of a, a1 and b follow at 9, 10 and 11.
    EXPECT_EQ(journal.at("root.start"), 8) << "starts follow every awake";
    EXPECT_EQ(journal.at("b.start"), 11);
    EXPECT_LT(journal.at("b.start"), journal.at("root.update"));
}

TEST_F(Lifecycle, InactiveObjectIsAwakenedWhenActivatedBeforeTheCallReturns) {
    SceneObject& o = world.createObject("o");
    o.setActive(false);
    // Added while the object is inactive, so even awake is held back, and the three frames below
    // must not deliver it.
    Probe& p = o.addComponent<Probe>("p");
    world.runFrames(3);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(world.findWithTag("Untagged"), nullptr) << "finds skip inactive objects";
    EXPECT_EQ(world.find("o", true), &o);

    o.setActive(true);
    // Both calls have been made by the time setActive returns; start is not among them, since it
    // comes with the next step.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"p.awake", "p.onEnable"}));
    EXPECT_FALSE(p.started());
    world.step();
    EXPECT_TRUE(p.started());
}

TEST_F(Lifecycle, ChildOfInactiveParentWaitsForTheParent) {
    SceneObject& parent = world.createObject("parent");
    parent.setActive(false);
    SceneObject& child = parent.createChild("child");
    child.addComponent<Probe>("c");
    // The child was never switched off itself; it counts as inactive because of its parent, and so
    // its probe has not been awakened.
    EXPECT_FALSE(child.activeInHierarchy());
    parent.setActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_TRUE(journal.has("c.awake"));
}

TEST_F(Lifecycle, OnEnableOnEveryReEnableAndReActivation) {
    SceneObject& parent = world.createObject("parent");
    SceneObject& o = parent.createChild("o");
    Probe& p = o.addComponent<Probe>("p");
    world.step();
    p.setEnabled(false);
    p.setEnabled(true);
    o.setActive(false);
    o.setActive(true);
    parent.setActive(false);
    parent.setActive(true);
    // One onEnable from adding the probe and one each from re-enabling it, re-activating its
    // object and re-activating the parent make 4. The three switches off make 3 onDisable calls,
    // while awake and start happen once in a component's life.
    EXPECT_EQ(journal.count("p.onEnable"), 4);
    EXPECT_EQ(journal.count("p.onDisable"), 3);
    EXPECT_EQ(journal.count("p.awake"), 1);
    EXPECT_EQ(journal.count("p.start"), 1);

    // Disabled components stay silent through re-activation.
    p.setEnabled(false);
    // Cleared after disabling, because setEnabled(false) writes an onDisable entry of its own.
    journal.clear();
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(Lifecycle, StartComesBeforeFirstUpdateAndBeforeAnyFixedStep) {
    // A world whose one system stands in for physics.
    World stepped{SystemList().add<StepWatcher>()};
    SceneObject& o = stepped.createObject("o");
    o.addComponent<Probe>("p");
    // Brings the fixed step down to one 60 Hz frame, so that the single step below contains a
    // fixed step to compare with.
    stepped.time().setFixedDeltaTime(1.0f / 60.0f);
    stepped.step();
    const int start = journal.at("p.start");
    // Comes first because a negative index would satisfy the three comparisons with start that
    // follow. Together with the later ones they fix the order: start, fixedUpdate, physics,
    // update, lateUpdate.
    ASSERT_GE(start, 0);
    EXPECT_LT(start, journal.at("p.fixedUpdate"));
    EXPECT_LT(start, journal.at("physics"));
    EXPECT_LT(start, journal.at("p.update"));
    EXPECT_LT(journal.at("p.fixedUpdate"), journal.at("physics"));
    EXPECT_LT(journal.at("physics"), journal.at("p.update"));
    EXPECT_LT(journal.at("p.update"), journal.at("p.lateUpdate"));
}

// A component enabled during another's update has not started; the world runs its start
// before delivering its own update.
class Enabler : public Component {
public:
    // Not owned. It may stay null, in which case update does nothing; once the target is enabled,
    // further updates leave it alone.
    Component* target = nullptr;
    void update() override {
        if (target && !target->enabled()) target->setEnabled(true);
    }
};

TEST_F(Lifecycle, ComponentEnabledMidFrameStartsBeforeItsFirstHook) {
    SceneObject& o = world.createObject("o");
    Enabler& e = o.addComponent<Enabler>();
    Probe& p = o.addComponent<Probe>("p");
    // Disabled before the first step, so the probe has been awakened but not started when the
    // other component switches it on.
    p.setEnabled(false);
    e.target = &p;
    // The probe is enabled in the middle of this frame's updates. It must not get an update in the
    // same frame, as its start has not run yet.
    world.step();
    EXPECT_FALSE(journal.has("p.update")) << "no hook before its start";
    world.step();
    ASSERT_TRUE(p.started());
    EXPECT_LT(journal.at("p.start"), journal.at("p.update"));
}

// Runs `act` from its update: a component that restarts another one mid-frame.
class Restarter : public Component {
public:
    std::function<void()> act;
    void update() override {
        if (act) act();
    }
};

// A restart inside a frame must neither give the target a second update nor cost it the one still
// due. Both orders are tried, each by toggling the component and by toggling its object.
TEST_F(Lifecycle, FrameHooksReachAComponentOncePerFrameWhenItIsRestartedMidFrame) {
    struct Case {
        const char* name;
        bool targetFirst;  // the target's update has run when it is restarted
        bool toggleObject;
    };
    const Case cases[] = {
        {"re-enabled after its update", true, false},
        {"re-enabled before its update", false, false},
        {"object re-activated after its update", true, true},
        {"object re-activated before its update", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        World w;
        // Hooks run in the order components started, here the order they were made.
        SceneObject* target = nullptr;
        Probe* p = nullptr;
        Restarter* restarter = nullptr;
        for (int i = 0; i < 2; ++i) {
            // Picks which object is made in this pass. With targetFirst the target comes at i = 0;
            // without it the comparison is false at 0 and true at 1, so the restarter comes first.
            if ((i == 0) == c.targetFirst) {
                target = &w.createObject("target");
                p = &target->addComponent<Probe>("p");
            } else {
                restarter = &w.createObject("restarter").addComponent<Restarter>();
            }
        }
        // Captures locals by reference, which holds because it runs only within runFrames below,
        // while they are still in scope.
        restarter->act = [&] {
            if (c.toggleObject) {
                target->setActive(false);
                target->setActive(true);
            } else {
                p->setEnabled(false);
                p->setEnabled(true);
            }
        };
        w.runFrames(3);
        // The restart happens in each of the three frames, so one hook doubled or lost per frame
        // would show up as a count other than 3.
        EXPECT_EQ(journal.count("p.update"), 3);
        EXPECT_EQ(journal.count("p.lateUpdate"), 3);
    }
}

// Drops the object it carries at the scene root, from onDisable or from onDestroy.
class Carrier : public Component {
public:
    // Not owned, and used without a null check: it must be set before the carrier is disabled or
    // destroyed in the mode that uses it.
    SceneObject* item = nullptr;
    bool onDisableHook = false;
    void onDisable() override {
        if (onDisableHook) item->setParent(nullptr);
    }
    void onDestroy() override {
        if (!onDisableHook) item->setParent(nullptr);
    }
};

TEST_F(Lifecycle, ObjectMovedOutOfADyingTreeByItsHooksLivesOn) {
    for (const bool onDisableHook : {true, false}) {
        SCOPED_TRACE(onDisableHook ? "moved in onDisable" : "moved in onDestroy");
        journal.clear();
        World w;
        SceneObject& carrier = w.createObject("carrier");
        SceneObject& item = carrier.createChild("item");
        Probe& p = item.addComponent<Probe>("item");
        Carrier& hands = carrier.addComponent<Carrier>();
        hands.item = &item;
        hands.onDisableHook = onDisableHook;
        w.step();
        w.destroy(carrier);
        w.step();
        // Comparing addresses shows that the very same object survived, not a replacement of the
        // same name. The steps around destroy let the hooks run at the end of a frame.
        EXPECT_EQ(w.find("item"), &item);
        EXPECT_EQ(item.parent(), nullptr);
        EXPECT_FALSE(p.destroyed());
        EXPECT_FALSE(journal.has("item.onDestroy"));
        // Removes the earlier updates, so that the entry found next must come from a frame after
        // the carrier's death.
        journal.clear();
        w.step();
        EXPECT_TRUE(journal.has("item.update")) << "still active and enabled";
    }
}

// Gives its own object a new child while it is being destroyed.
class SpawnOnDestroy : public Component {
public:
    // Points at a variable of the test, which must still exist when the object is destroyed. The
    // hook stores the child's life token there, because a pointer to the child could not be read
    // once the child is freed.
    std::shared_ptr<bool>* spawned = nullptr;
    void onDestroy() override { *spawned = object().createChild("spawned").lifeToken(); }
};

TEST_F(Lifecycle, ChildCreatedByAHookOfADyingObjectGoesWithIt) {
    SceneObject& o = world.createObject("o");
    std::shared_ptr<bool> spawned;
    o.addComponent<SpawnOnDestroy>().spawned = &spawned;
    world.step();
    world.destroy(o);
    world.step();
    // First makes sure the hook ran at all; then the flag reads false because the child was freed
    // along with its parent.
    ASSERT_TRUE(spawned);
    EXPECT_FALSE(*spawned);
    EXPECT_EQ(world.find("spawned", true), nullptr) << "no object the world has freed is listed";
}

TEST_F(Lifecycle, DestroyHappensAtFrameEnd) {
    SceneObject& o = world.createObject("o");
    o.createChild("kid").addComponent<Probe>("kid");
    // The token is shared, so it can still be read after the object itself is gone.
    auto alive = o.lifeToken();
    world.step();
    world.destroy(o);
    EXPECT_TRUE(*alive) << "still there until the frame ends";
    world.step();
    EXPECT_FALSE(*alive);
    EXPECT_TRUE(journal.has("kid.onDisable"));
    // The hooks reach the child of the destroyed object as well, with onDisable before onDestroy.
    EXPECT_LT(journal.at("kid.onDisable"), journal.at("kid.onDestroy"));
    EXPECT_EQ(world.find("o", true), nullptr);
}

TEST_F(Lifecycle, UnloadKeepsObjectsThatSurviveLoads) {
    SceneObject& keep = world.createObject("keep");
    keep.setSurvivesLoad(true);
    world.createObject("drop");
    world.unloadScene();
    // Looked up without a step: unloading takes effect before the call returns, unlike destroy.
    EXPECT_EQ(world.find("drop"), nullptr);
    EXPECT_EQ(world.find("keep"), &keep);
}

TEST_F(Lifecycle, FindsReturnFirstActiveInCreationOrder) {
    SceneObject& first = world.createObject("x");
    first.setTag("Enemy");
    SceneObject& second = world.createObject("x");
    second.setTag("Enemy");
    EXPECT_EQ(world.findWithTag("Enemy"), &first);
    first.setActive(false);
    EXPECT_EQ(world.findWithTag("Enemy"), &second);
    EXPECT_EQ(world.findWithTag("Enemy", true), &first);
    EXPECT_EQ(world.findAllWithTag("Enemy").size(), 1u);
    EXPECT_EQ(world.findAllWithTag("Enemy", true).size(), 2u);
    first.setActive(true);
    second.addComponent<Enabler>();
    first.createChild("child").addComponent<Enabler>();
    // The order is that of creation across the whole world, not of the tree. A depth-first search
    // would meet the first root's child before the second root and return "child".
    EXPECT_EQ(world.findObjectOfType<Enabler>()->object().name(), "x")
        << "the second root was created before the first root's child";
}

TEST_F(Lifecycle, ReparentingKeepsWorldPoseAndFollowsActivity) {
    SceneObject& a = world.createObject("a");
    a.transform().setPosition({1, 2, 3});
    a.transform().setEulerAngles({0, 90, 0});
    SceneObject& b = world.createObject("b");
    b.transform().setPosition({5, 0, 0});
    b.setActive(false);
    a.addComponent<Probe>("a");
    a.setParent(&b);
    EXPECT_TRUE(journal.has("a.onDisable")) << "moving under an inactive parent deactivates";
    const Vec3 p = a.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    EXPECT_NEAR(a.transform().eulerAngles().y, 90, 1e-3);
    // The world position is kept, so the local one is recomputed against the new parent: 1 - 5 =
    // -4.
    EXPECT_NEAR(a.transform().localPosition().x, -4, 1e-5);
}

}  // namespace
