/*
 * Checks copying of live objects and of templates into a world. A copy takes the fields a
 * component describes, turns references inside the copied tree into references to the copies, and
 * leaves those pointing outside as they are. The component type must be registered and have a
 * factory. Awake runs before the copying call returns, and start runs within the frame, ahead of
 * physics when the copy was made in a start.
 */
#include "engine/data/Cloner.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/data/Registry.h"
#include "engine/data/Template.h"
#include "support/Journal.h"

using namespace engine;

namespace {

Journal journal;

// Has one field for each kind of reference the copy must handle: object, transform, component,
// weak reference and list. The journal entries use the object's name, so a copy writes the same
// lines as its original.
class Guard : public Component {
public:
    float speed = 1;
    SceneObject* eye = nullptr;
    Transform* pivot = nullptr;
    Guard* buddy = nullptr;
    WeakRef<Guard> lookout;
    std::vector<SceneObject*> route;
    int runtimeOnly = 0;  // not a configured field: not copied

    void awake() override { journal.add(object().name() + ".awake"); }
    void start() override { journal.add(object().name() + ".start"); }
    // This list decides what is copied. A field missing from it keeps the initial value of a newly
    // made component.
    static void describe(Description<Guard>& d) {
        d.field("speed", &Guard::speed)
            .field("eye", &Guard::eye)
            .field("pivot", &Guard::pivot)
            .field("buddy", &Guard::buddy)
            .field("lookout", &Guard::lookout)
            .field("route", &Guard::route);
    }
};

// Can't be built without an argument, so registering it gives the registry a name but no way to
// make one.
class NoFactory : public Component {
public:
    explicit NoFactory(int) {}
};

// Left out of the registry on purpose, to take the other path by which a component can't be
// copied.
class Unregistered : public Component {};

struct CloneWorld {
    // The types are registered here because a world made on its own has its own registry. The
    // journal is global and is cleared so that each test starts empty.
    explicit CloneWorld(SystemList systems = {}) : world(std::move(systems)) {
        world.registry().add<Guard>("TestGuard");
        world.registry().add<NoFactory>("TestNoFactory");
        journal.clear();
    }
    World world;
};

TEST(Cloner, CopyRemapsInnerReferencesAndKeepsOuterOnes) {
    CloneWorld t;
    SceneObject& outside = t.world.createObject("Outside");
    Guard& outsider = outside.addComponent<Guard>();

    SceneObject& guard = t.world.createObject("Guard");
    guard.setTag("Enemy");
    guard.transform().setLocalPosition({1, 0, 2});
    SceneObject& eye = guard.createChild("Eye");
    // Switched off before its component is added, so neither the original nor the copied child
    // gets an awake.
    eye.setActive(false);
    Guard& eyeGuard = eye.addComponent<Guard>();
    Guard& g = guard.addComponent<Guard>();
    g.speed = 3;
    g.eye = &eye;
    g.pivot = &eye.transform();
    g.buddy = &eyeGuard;
    g.lookout = &eyeGuard;
    // Mixes the three cases in one list: an inner object to remap, an outer one to keep, and a
    // null that must hold its place.
    g.route = {&eye, &outside, nullptr};
    g.runtimeOnly = 7;
    g.setEnabled(false);
    eyeGuard.buddy = &outsider;
    eyeGuard.lookout = &outsider;
    journal.clear();

    SceneObject& copy = Cloner::instantiate(t.world, guard);
    ASSERT_NE(&copy, &guard);
    SceneObject* copyEye = copy.findChild("Eye");
    ASSERT_NE(copyEye, nullptr);
    EXPECT_EQ(copy.name(), "Guard");
    EXPECT_EQ(copy.tag(), "Enemy");
    EXPECT_FALSE(copyEye->activeSelf());
    EXPECT_NEAR(copy.transform().position().z, 2, 1e-5);

    Guard* cg = copy.getComponent<Guard>();
    ASSERT_NE(cg, nullptr);
    EXPECT_NE(cg, &g);
    EXPECT_FALSE(cg->enabled());
    EXPECT_FLOAT_EQ(cg->speed, 3);
    // The original held 7, but the field is not described, so the copy shows the class's initial
    // 0.
    EXPECT_EQ(cg->runtimeOnly, 0);
    EXPECT_EQ(cg->eye, copyEye);
    EXPECT_EQ(cg->pivot, &copyEye->transform());
    EXPECT_EQ(cg->buddy, copyEye->getComponent<Guard>());
    EXPECT_EQ(cg->lookout.get(), copyEye->getComponent<Guard>());
    EXPECT_EQ(cg->route, (std::vector<SceneObject*>{copyEye, &outside, nullptr}));
    EXPECT_EQ(copyEye->getComponent<Guard>()->buddy, &outsider) << "outer references are kept";
    EXPECT_EQ(copyEye->getComponent<Guard>()->lookout.get(), &outsider);
    EXPECT_EQ(g.eye, &eye) << "the original is untouched";

    // Awake before the call returns (the inactive child waits); start comes with the frame.
    EXPECT_EQ(journal.lines, std::vector<std::string>{"Guard.awake"});
    EXPECT_EQ(t.world.find("Guard"), &guard) << "the copy comes after the original";
    // The copy was made disabled like its original. It was awakened all the same, but start needs
    // it enabled.
    cg->setEnabled(true);
    t.world.step();
    EXPECT_TRUE(cg->started());
}

TEST(Cloner, PoseGivenInWorldSpaceUnderAParent) {
    CloneWorld t;
    SceneObject& parent = t.world.createObject("Parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    SceneObject& original = t.world.createObject("Box");
    original.transform().setLocalPosition({1, 2, 3});

    SceneObject& kept = Cloner::instantiate(t.world, original, &parent);
    EXPECT_EQ(kept.parent(), &parent);
    // With a parent but no pose given, the original's local values are reused under the new
    // parent, so its world position changes.
    EXPECT_NEAR(kept.transform().localPosition().z, 3, 1e-5) << "local pose kept";

    SceneObject& placed =
        Cloner::instantiate(t.world, original, &parent, Vec3(0, 5, 0), quatFromEuler({0, 180, 0}));
    const Vec3 p = placed.transform().position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 5, 1e-4);
    EXPECT_NEAR(placed.transform().eulerAngles().y, 180, 1e-2);
}

TEST(Cloner, ComponentThatCannotBeMadeIsLeftOutWithAnError) {
    CloneWorld t;
    SceneObject& o = t.world.createObject("Crate");
    o.addComponent<NoFactory>(1);
    o.addComponent<Unregistered>();
    o.addComponent<Guard>();

    SceneObject& copy = Cloner::instantiate(t.world, o);
    // Only the Guard arrives: each failure is logged with the type and the object's name, and
    // copying goes on with the next component.
    EXPECT_EQ(copy.components().size(), 1u);
    EXPECT_NE(copy.getComponent<Guard>(), nullptr);
    EXPECT_TRUE(t.world.log().contains("TestNoFactory on 'Crate': the type has no factory"));
    EXPECT_TRUE(t.world.log().contains("(unregistered) on 'Crate'"));
}

// Copies a template in its start.
class Spawner : public Component {
public:
    // Must be set before the object's first frame, since start uses it without a check.
    std::shared_ptr<const Template> prefab;
    SceneObject* spawned = nullptr;
    uint64_t spawnFrame = 0;
    void start() override {
        spawned = &prefab->instantiate(world());
        spawnFrame = world().time().frameCount();
    }
};

// Records, at every physics step, whether the spawned copy's components had all started.
class PhysicsProbe : public WorldSystem {
public:
    explicit PhysicsProbe(World& w) : WorldSystem(w) {}
    void fixedStep(float) override {
        // Steps before the copy exists are not recorded, so the first entry belongs to the first
        // physics step that could see it.
        if (!spawner || !spawner->spawned) return;
        bool allStarted = true;
        for (Guard* g : spawner->spawned->getComponentsInChildren<Guard>())
            allStarted = allStarted && g->started();
        steps.push_back({world_.time().frameCount(), allStarted});
    }
    // Not owned; the test sets it after the world has made this system.
    Spawner* spawner = nullptr;
    std::vector<std::pair<uint64_t, bool>> steps;
};

TEST(Cloner, CopyMadeInStartStartsBeforeThatFramesPhysics) {
    CloneWorld t(SystemList().add<PhysicsProbe>());
    std::unique_ptr<SceneObject> tree = t.world.createDetached("Bullet");
    tree->addComponent<Guard>();
    tree->createChild("Trail").addComponent<Guard>();
    // The template takes over the detached tree, which belongs to no world and so receives no
    // hooks.
    auto prefab = std::make_shared<Template>(std::move(tree));

    PhysicsProbe& physics = t.world.system<PhysicsProbe>();
    t.world.step();  // leaves time in the accumulator: the next frame runs a fixed step
    Spawner& spawner = t.world.createObject("Spawner").addComponent<Spawner>();
    spawner.prefab = prefab;
    physics.spawner = &spawner;
    t.world.step();

    ASSERT_NE(spawner.spawned, nullptr);
    ASSERT_FALSE(physics.steps.empty());
    // An equal frame number shows that physics ran in the very frame the copy was made; the flag
    // checked next says both of its components had started by then.
    EXPECT_EQ(physics.steps.front().first, spawner.spawnFrame) << "same frame";
    EXPECT_TRUE(physics.steps.front().second);
    // The child's entry must come from the copy, as the template's own components are never
    // started.
    EXPECT_TRUE(journal.has("Trail.start"));
    EXPECT_FALSE(prefab->root().getComponent<Guard>()->started()) << "the template stays cold";
}

}  // namespace
