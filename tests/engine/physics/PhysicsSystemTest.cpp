/*
 * Drives PhysicsSystem through a real World and checks three things: which trigger events
 * components receive and in what order, what ray and sphere queries find, and when the static
 * version changes. Components in the scene write each callback as a line in one shared journal,
 * and the tests compare those lines with expected text. Because the journal is shared, creating a
 * Scene empties it, so two scenes must not be in use at once. Trigger events need a world step
 * before they appear, while the queries are also called straight after a change, without a step.
 */
#include "engine/physics/PhysicsSystem.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/Cloner.h"
#include "engine/data/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/FrameSystems.h"
#include "support/Journal.h"

using namespace engine;

namespace {

// Shared by every Recorder in this document. Order across objects matters to the tests, so all of
// them append to this one list.
Journal journal;

// Writes "<object> start", "<object> enter <other>" and "<object> exit <other>".
// Registered, so copies of objects carry one too.
class Recorder : public Component {
public:
    void start() override { journal.add(object().name() + " start"); }
    void onTriggerEnter(Collider& other) override {
        journal.add(object().name() + " enter " + other.object().name());
        // Runs after the line above is written, so an entry stays in the journal even when the
        // callback disables the other collider.
        if (onEnter) onEnter(other);
    }
    void onTriggerExit(Collider& other) override {
        journal.add(object().name() + " exit " + other.object().name());
    }
    // Optional reaction to an entry; left empty, the recorder just writes its line.
    std::function<void(Collider&)> onEnter;
};

// Runs a callback from its fixedUpdate, after the frame's pending starts were flushed.
class FixedCall : public Component {
public:
    void fixedUpdate() override {
        // The callback is moved out before it runs, so it fires once even though fixedUpdate comes
        // again on later steps.
        if (call) std::exchange(call, nullptr)();
    }
    std::function<void()> call;
};

// A fresh world with the engine's frame systems, plus builders for the objects the tests need.
// Objects from box() have no RigidBody and count as static unless a parent carries one; objects
// from mover() carry their own.
struct Scene {
    World world{frameSystems()};

    Scene() {
        registerPhysicsComponents(world.registry());
        // Cloner::instantiate needs the type registered for the copied crate to have a recorder of
        // its own.
        world.registry().add<Recorder>("TestRecorder");
        // One fixed step per frame.
        world.time().setFixedFrameTime(0.02f);
        journal.clear();
    }

    // Builds a collider with a Recorder on the same object. The size is the full edge length: a
    // box at z = 5 with depth 1 spans 4.5 to 5.5. The position is in world space even when a
    // parent is given.
    SceneObject& box(const std::string& name, Vec3 position, Vec3 size = Vec3(1),
                     bool trigger = false, SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject(name, parent);
        o.transform().setPosition(position);
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.setTrigger(trigger);
        o.addComponent<Recorder>();
        return o;
    }
    // A solid box carried by a kinematic body, so it moves.
    SceneObject& mover(const std::string& name, Vec3 position) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<RigidBody>().isKinematic = true;
        o.addComponent<BoxCollider>();
        o.addComponent<Recorder>();
        return o;
    }
    PhysicsSystem& physics() { return world.system<PhysicsSystem>(); }
    // Journal lines without the start lines, in the order they were written. The filter looks for
    // " start" anywhere in a line, so an object name containing that text would hide its events
    // too.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const std::string& l : journal.lines)
            if (l.find(" start") == std::string::npos) out.push_back(l);
        return out;
    }
};

// One row of the trigger table. Both functions take the scene as a parameter and look objects up
// by name, since they share no variables. The expected lines cover what act causes; whatever setup
// causes is cleared beforehand.
struct TriggerCase {
    const char* name;
    std::function<void(Scene&)> setup;
    std::function<void(Scene&)> act;
    std::vector<std::string> expected;
};

const std::vector<TriggerCase>& triggerCases() {
    static const std::vector<TriggerCase> cases = {
        {"a moving body enters: both objects hear it once each",
         [](Scene& s) {
             // A size of 2 makes the volume span -1 to 1 on each axis. The box waits at x = 5,
             // outside, and act puts it at 0.5, inside. Most rows below reuse this volume.
             s.box("Volume", Vec3(0), Vec3(2), true);
             s.mover("Box", Vec3(5, 0, 0));
         },
         [](Scene& s) { s.world.find("Box")->transform().setPosition(Vec3(0.5f, 0, 0)); },
         {"Volume enter Box", "Box enter Volume"}},
        {"a moving body leaves",
         [](Scene& s) {
             s.box("Volume", Vec3(0), Vec3(2), true);
             // Starts inside the volume, so the entry is reported in the setup step and cleared,
             // leaving just the exit to compare.
             s.mover("Box", Vec3(0));
         },
         [](Scene& s) { s.world.find("Box")->transform().setPosition(Vec3(5, 0, 0)); },
         {"Volume exit Box", "Box exit Volume"}},
        {"a trigger enabled while it overlaps reports an entry",
         [](Scene& s) {
             s.box("Volume", Vec3(0), Vec3(2), true).getComponent<BoxCollider>()->setEnabled(false);
             s.mover("Box", Vec3(0));
         },
         [](Scene& s) { s.world.find("Volume")->getComponent<BoxCollider>()->setEnabled(true); },
         {"Volume enter Box", "Box enter Volume"}},
        {"an object activated while it overlaps reports an entry",
         [](Scene& s) {
             s.box("Volume", Vec3(0), Vec3(2), true);
             s.mover("Box", Vec3(0)).setActive(false);
         },
         [](Scene& s) { s.world.find("Box", true)->setActive(true); },
         {"Volume enter Box", "Box enter Volume"}},
        {"disabled receivers still get events",
         [](Scene& s) {
             s.box("Volume", Vec3(0), Vec3(2), true).getComponent<Recorder>()->setEnabled(false);
             s.mover("Box", Vec3(5, 0, 0));
         },
         [](Scene& s) { s.world.find("Box")->transform().setPosition(Vec3(0)); },
         {"Volume enter Box", "Box enter Volume"}},
        {"two static colliders that overlap are a pair",
         [](Scene&) {},
         [](Scene& s) {
             // Both objects are created in act rather than setup, because an entry reported during
             // the setup step would be cleared before the comparison.
             s.box("Volume", Vec3(0), Vec3(2), true);
             s.box("Shelf", Vec3(0.5f, 0, 0));
         },
         {"Volume enter Shelf", "Shelf enter Volume"}},
        {"two colliders of one object never report each other",
         [](Scene&) {},
         [](Scene& s) { s.box("Door", Vec3(0), Vec3(2), true).addComponent<BoxCollider>(); },
         {}},
        {"exits of a step come before its entries",
         [](Scene& s) {
             s.box("Hall", Vec3(0), Vec3(2), true);
             s.box("Kitchen", Vec3(10, 0, 0), Vec3(2), true);
             // The jump from 0 to 10 leaves Hall (-1 to 1) and reaches Kitchen (9 to 11) within
             // one step, so both kinds of event fall together and their order can be compared.
             s.mover("Box", Vec3(0));
         },
         [](Scene& s) { s.world.find("Box")->transform().setPosition(Vec3(10, 0, 0)); },
         {"Hall exit Box", "Box exit Hall", "Kitchen enter Box", "Box enter Kitchen"}},
        {"the body object hears its child collider's events",
         [](Scene& s) {
             s.box("Volume", Vec3(0), Vec3(2), true);
             SceneObject& body = s.world.createObject("Body");
             body.transform().setPosition(Vec3(5, 0, 0));
             body.addComponent<RigidBody>().isKinematic = true;
             body.addComponent<Recorder>();
             // Hand lies at world x = 5, the same place as its parent, so moving Body to 0 carries
             // Hand to 0 and into the volume. Body has no collider of its own: it hears the event
             // through Hand, and Volume hears one entry that names Hand, not Body.
             s.box("Hand", Vec3(5, 0, 0), Vec3(0.5f), false, &body);
         },
         [](Scene& s) { s.world.find("Body")->transform().setPosition(Vec3(0)); },
         {"Volume enter Hand", "Hand enter Volume", "Body enter Volume"}},
        {"a copy built where it overlaps reports an entry",
         [](Scene& s) { s.box("Volume", Vec3(0), Vec3(2), true); },
         [](Scene& s) {
             auto crate = s.world.createDetached("Crate");
             crate->addComponent<BoxCollider>();
             crate->addComponent<Recorder>();
             // The copy appears at 0.5, inside the volume, and keeps the name Crate. The detached
             // original is not part of the world and adds no events.
             Cloner::instantiate(s.world, *crate, nullptr, Vec3(0.5f, 0, 0));
         },
         {"Volume enter Crate", "Crate enter Volume"}},
        {"disabling ends an overlap without an exit",
         [](Scene& s) {
             s.box("Volume", Vec3(0), Vec3(2), true);
             s.mover("Box", Vec3(0));
         },
         [](Scene& s) { s.world.find("Box")->getComponent<BoxCollider>()->setEnabled(false); },
         {}},
        {"deactivating and destroying end overlaps without exits",
         [](Scene& s) {
             s.box("Volume", Vec3(0), Vec3(2), true);
             s.mover("Box", Vec3(0));
             // Overlaps Box as well as the volume, but neither of those two is a trigger, so that
             // pair adds no events.
             s.mover("Crate", Vec3(0.5f, 0, 0));
         },
         [](Scene& s) {
             s.world.find("Box")->setActive(false);
             s.world.destroy(*s.world.find("Crate"));
         },
         {}},
        {"a receiver that disables the other collider drops what it has not heard yet",
         [](Scene& s) {
             // The volume's side is told first. Its callback disables the box's collider before
             // the box's side has been told, so "Box enter Volume" is missing from the expected
             // lines.
             s.box("Volume", Vec3(0), Vec3(2), true).getComponent<Recorder>()->onEnter =
                 [](Collider& other) { other.setEnabled(false); };
             s.mover("Box", Vec3(5, 0, 0));
         },
         [](Scene& s) { s.world.find("Box")->transform().setPosition(Vec3(0)); },
         {"Volume enter Box"}},
        {"layers that do not meet report nothing",
         [](Scene& s) {
             // The box stays on layer 0 and the volume goes to layer 4, so switching off this pair
             // of layers silences them although they overlap after act.
             s.physics().setLayersMeet(0, 4, false);
             s.box("Volume", Vec3(0), Vec3(2), true).getComponent<BoxCollider>()->setLayer(4);
             s.mover("Box", Vec3(5, 0, 0));
         },
         [](Scene& s) { s.world.find("Box")->transform().setPosition(Vec3(0)); },
         {}},
        {"a trigger set by field at run time is picked up at the next step",
         [](Scene& s) {
             s.box("Volume", Vec3(0), Vec3(2), false);
             // Already overlapping while both colliders are solid, which reports nothing. The
             // entry comes once the volume's field turns it into a trigger, without a call to
             // setTrigger.
             s.mover("Box", Vec3(0));
         },
         [](Scene& s) { s.world.find("Volume")->getComponent<BoxCollider>()->isTrigger = true; },
         {"Volume enter Box", "Box enter Volume"}},
    };
    return cases;
}

// Each row gets its own Scene and three steps: the first settles setup, the second delivers what
// act caused, and the third must stay silent, which shows that a lasting overlap is not reported
// again.
TEST(PhysicsSystem, TriggerEventsThroughComponents) {
    for (const TriggerCase& c : triggerCases()) {
        SCOPED_TRACE(c.name);
        Scene s;
        c.setup(s);
        s.world.step();
        journal.clear();
        c.act(s);
        s.world.step();
        EXPECT_EQ(s.events(), c.expected);
        // Nothing more without a change.
        journal.clear();
        s.world.step();
        EXPECT_EQ(s.events(), std::vector<std::string>{});
    }
}

TEST(PhysicsSystem, ReceiverCreatedInsideTheFixedStepStartsBeforeItsEvent) {
    Scene s;
    s.box("Volume", Vec3(0), Vec3(2), true).getComponent<Recorder>()->setEnabled(false);
    SceneObject& late = s.world.createObject("Late");
    // The callback runs in fixedUpdate, when the frame's pending starts have already been flushed.
    // The new Recorder must still be started before its first event, so "Late start" has to come
    // ahead of "Late enter Volume".
    late.addComponent<FixedCall>().call = [&] {
        late.transform().setPosition(Vec3(0));
        late.addComponent<BoxCollider>();
        late.addComponent<Recorder>();
    };
    // Keeps Late outside the volume until the callback moves it to the origin during the step.
    late.transform().setPosition(Vec3(9, 0, 0));
    s.world.step();
    // The Volume's recorder is disabled: it hears the event but never starts.
    const std::vector<std::string> expected = {"Volume enter Late", "Late start",
                                               "Late enter Volume"};
    EXPECT_EQ(journal.lines, expected);
}

// ---------------------------------------------------------------------------------- rays

struct RayCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    uint32_t mask;
    const char* expected;  // null: no hit
    float distance;
    Vec3 normal;
};

// Boxes lined up along z: Crate around the origin, a trigger from 1 to 3, Wall from 4.5 to 5.5 and
// Far from 9.5 to 10.5. A solid that contains the ray's origin is passed through, as are triggers.
// No step runs before the queries.
TEST(PhysicsSystem, RaysStopAtTheFirstSolidCollider) {
    Scene s;
    s.box("Crate", Vec3(0), Vec3(1));               // around the origin
    s.box("Volume", Vec3(0, 0, 2), Vec3(2), true);  // a trigger on the way
    s.box("Wall", Vec3(0, 0, 5), Vec3(4, 4, 1));    // layer 0
    s.box("Far", Vec3(0, 0, 10), Vec3(4, 4, 1)).getComponent<BoxCollider>()->setLayer(3);
    const float inf = std::numeric_limits<float>::infinity();
    const uint32_t all = PhysicsSystem::kAllLayers;
    const RayCase cases[] = {
        {"through the collider around the origin and the trigger", Vec3(0), Vec3(0, 0, 1), 100, all,
         "Wall", 4.5f, Vec3(0, 0, -1)},
        {"a direction of any length, unlimited", Vec3(0), Vec3(0, 0, 3), inf, all, "Wall", 4.5f,
         Vec3(0, 0, -1)},
        {"short of the wall", Vec3(0), Vec3(0, 0, 1), 4, all, nullptr, 0, Vec3(0)},
        {"the mask leaves the wall out", Vec3(0), Vec3(0, 0, 1), 100, 1u << 3, "Far", 9.5f,
         Vec3(0, 0, -1)},
        {"from behind", Vec3(0, 0, 20), Vec3(0, 0, -1), 100, all, "Far", 9.5f, Vec3(0, 0, 1)},
        {"from inside the wall", Vec3(0, 0, 5), Vec3(0, 0, 1), 100, all, "Far", 4.5f,
         Vec3(0, 0, -1)},
        {"past everything", Vec3(0, 3, 0), Vec3(0, 0, 1), 100, all, nullptr, 0, Vec3(0)},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool got = s.physics().raycast(c.origin, c.direction, c.maxDistance, hit, c.mask);
        // An ASSERT leaves the whole test, so a wrong hit or miss here also skips the remaining
        // rows; the EXPECT checks below let them run.
        ASSERT_EQ(got, c.expected != nullptr);
        if (!got) continue;
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.collider->object().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        EXPECT_NEAR(glm::distance(hit.point, c.origin + glm::normalize(c.direction) * c.distance),
                    0, 2e-3f);
        EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0, 1e-3f);
    }
}

TEST(PhysicsSystem, RaysSeeObjectsWhereTheyAreNow) {
    Scene s;
    SceneObject& wall = s.box("Wall", Vec3(0, 0, 5), Vec3(4, 4, 1));
    // Lets physics take in the wall at z = 5 first. An answer from that old state would be 4.5
    // instead of the 2.5 expected after the move.
    s.world.step();
    RaycastHit hit;
    wall.transform().setPosition(Vec3(0, 0, 3));  // no step in between
    ASSERT_TRUE(s.physics().raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    // Depth 3 around z = 3 puts the near face at 1.5.
    wall.getComponent<BoxCollider>()->setSize(Vec3(4, 4, 3));
    ASSERT_TRUE(s.physics().raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    wall.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(s.physics().raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
}

TEST(PhysicsSystem, OverlapSphereFindsCollidersTouchingIt) {
    Scene s;
    s.box("Near", Vec3(1, 0, 0));
    s.box("Volume", Vec3(-1, 0, 0), Vec3(1), true);
    s.box("Far", Vec3(5, 0, 0));
    std::vector<Collider*> found;
    // Near spans x from 0.5 to 1.5, so a radius of 0.6 reaches its face but not its center. Volume
    // is equally close on the other side and is left out because it is a trigger.
    s.physics().overlapSphere(Vec3(0), 0.6f, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->object().name(), "Near");
    // The last argument lets triggers in. The same list is passed again and must hold 2 entries,
    // not 3, so the call replaces the old contents instead of appending.
    s.physics().overlapSphere(Vec3(0), 0.6f, found, PhysicsSystem::kAllLayers, true);
    EXPECT_EQ(found.size(), 2u);
}

// The version is compared just for equal or different, never for a particular value. Adding a
// solid or changing its blocking flag must show at once, while moves are checked after a step.
TEST(PhysicsSystem, StaticVersionFollowsStaticSolidsOnly) {
    Scene s;
    PhysicsSystem& p = s.physics();
    uint64_t v = p.staticVersion();
    SceneObject& wall = s.box("Wall", Vec3(0));
    EXPECT_NE(p.staticVersion(), v) << "a static solid came in";
    SceneObject& volume = s.box("Volume", Vec3(3, 0, 0), Vec3(1), true);
    s.world.step();
    // Taken again after the volume is added and a step has run, so the comparisons below see just
    // the later changes.
    v = p.staticVersion();
    s.mover("Box", Vec3(6, 0, 0));
    s.world.step();
    EXPECT_EQ(p.staticVersion(), v) << "bodies do not shape navigation";
    volume.transform().setPosition(Vec3(4, 0, 0));
    s.world.find("Box")->transform().setPosition(Vec3(7, 0, 0));
    s.world.step();
    EXPECT_EQ(p.staticVersion(), v) << "nor do triggers";
    wall.transform().setPosition(Vec3(0, 0, 1));
    s.world.step();
    EXPECT_NE(p.staticVersion(), v) << "a static solid moved";
    v = p.staticVersion();
    wall.getComponent<BoxCollider>()->setNavBlocking(false);
    EXPECT_NE(p.staticVersion(), v);
    v = p.staticVersion();
    wall.transform().setPosition(Vec3(0, 0, 2));
    s.world.step();
    EXPECT_EQ(p.staticVersion(), v) << "a collider that does not block navigation";

    std::vector<Collider*> statics;
    // The list is wider than what the version follows: it holds the trigger and the wall that no
    // longer blocks navigation, but not Box, which has a body.
    p.staticColliders(statics);
    EXPECT_EQ(statics.size(), 2u) << "the wall and the trigger volume";
}

}  // namespace
