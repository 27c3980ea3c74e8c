/*
 * Drives an Animator through whole world frames and checks its states, poses and clip events. The
 * fixture loads the sample data and builds a small rig. Tests set parameters, run frames and then
 * read state names, transforms or the journal, where the Recorder component notes the events it
 * receives with their clip time. A probe system reads a pose during rendering, after late updates
 * have had their say. The global allocation functions are replaced for the whole program, so that
 * the last test can count what a frame allocates.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/World.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Registry.h"
#include "engine/runtime/FrameSystems.h"
#include "support/Journal.h"

using namespace engine;

// Counts heap allocations, so a test can show that steady-state frames make none. Every plain
// form is replaced, so each allocation and its release go through malloc and free.
namespace {
// Everything in the program that uses new adds to this, the test framework included, so only the
// difference between two readings means something.
size_t gAllocations = 0;
void* countedAlloc(std::size_t size) {
    ++gAllocations;
    // malloc(0) may return null, which the callers would take for a failure, while new must give a
    // valid pointer even for size 0.
    return std::malloc(size ? size : 1);
}
}  // namespace
void* operator new(std::size_t size) {
    if (void* p = countedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = countedAlloc(size)) return p;
    throw std::bad_alloc();
}
// The nothrow form reports failure by returning null, so the result is passed on unchecked.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return countedAlloc(size);
}
// Out of line, so the compiler never pairs a free() with a visible new at a call site.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
// The compiler may choose this sized form when it knows the type. It has to release memory the
// same way as the plain one, since both receive pointers from malloc.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// Called when a constructor throws inside a nothrow new expression.
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

Journal journal;
// Turned off by the allocation test, because building a journal line allocates by itself. Step and
// LoopEnd obey it, being the events of the walk clip that test plays.
bool recordLines = true;

// Needs an Animator on the component's own object. While an event is handled, clipTime() is the
// time of that event and not of the frame's end, so a frame that runs from 0 to 0.3 s still yields
// "@0.25" for the second step.
std::string at(const Component& c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "@%g",
                  static_cast<double>(c.getComponent<Animator>()->clipTime()));
    return buf;
}

// Receives the sample data's events: "Step" (string), "LoopEnd", "Hit" (int), "SetPace" (float).
class Recorder : public Component {
public:
    // Goes up even when no lines are recorded, so the allocation test can prove that events were
    // still fired.
    int calls = 0;
    void Step(std::string foot) {
        ++calls;
        if (recordLines) journal.add("Step " + foot + " " + at(*this));
    }
    void LoopEnd() {
        ++calls;
        if (recordLines) journal.add("LoopEnd " + at(*this));
    }
    void Hit(int power) { journal.add("Hit " + std::to_string(power)); }
    // Changes a parameter from inside an event, while the animator is in the middle of its update.
    void SetPace(float pace) { getComponent<Animator>()->setFloat("Pace", pace); }
    static void describe(Description<Recorder>& d) {
        // Clip events find a method by the name given here, and the validator compares an event's
        // argument with the method's parameter type.
        d.op("Step", &Recorder::Step)
            .op("LoopEnd", &Recorder::LoopEnd)
            .op("Hit", &Recorder::Hit)
            .op("SetPace", &Recorder::SetPace);
    }
};

// A second receiver of "Step", to show an event reaches every component that has it.
class Echo : public Component {
public:
    void Step(std::string foot) { journal.add("Echo " + foot); }
    static void describe(Description<Echo>& d) { d.op("Step", &Echo::Step); }
};

// Turns the head after animation, the way a look-at would.
class HeadTurner : public Component {
public:
    // Runs after the animation has posed the rig. It replaces the whole local rotation, so the
    // clip's pitch is lost for the frame as well, while the animated position stays.
    void lateUpdate() override {
        getComponent<Animator>()->bone("Head")->transform().setLocalRotation(
            quatFromEuler({0, 30, 0}));
    }
};

// Sees the head's pose when the frame renders.
class PoseProbe : public WorldSystem {
public:
    explicit PoseProbe(World& w) : WorldSystem(w) {}
    void render() override {
        // Tests that do not care about rendering leave watch null.
        if (!watch) return;
        euler = eulerFromQuat(watch->transform().localRotation());
        position = watch->transform().localPosition();
    }
    SceneObject* watch = nullptr;
    Vec3 euler{0};
    Vec3 position{0};
};

// Lets a test run a component's load-time validators by hand and collect their errors. Object
// references are not resolved: the callback passed to resolveObject is dropped.
class RecordingContext : public ReadContext {
public:
    explicit RecordingContext(AssetCache& assets) : assets_(assets) {}
    std::vector<std::string> errors;
    void error(std::string_view message) override { errors.emplace_back(message); }
    void resolveObject(const std::string&, std::function<void(SceneObject&)>) override {}
    AssetCache& assets() override { return assets_; }

private:
    AssetCache& assets_;
};

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        registerAnimComponents(world.registry());
        world.registry().add<Recorder>("AnimTestRecorder");
        world.registry().add<Echo>("AnimTestEcho");
        world.registry().add<HeadTurner>("AnimTestHeadTurner");
        // Must be set before SetUp, which loads the sample by a path relative to this root.
        world.assets().setRoot(std::string(TIPTOE_SOURCE_DIR) + "/content");
    }

    void SetUp() override {
        journal.clear();
        // The allocation test leaves this false, which would silence the journal in tests that run
        // after it.
        recordLines = true;
        std::string error;
        data = world.assets().load<AnimationData>("anim/sample.json", error);
        ASSERT_TRUE(data) << error;
        neighbour = &makeNeighbour("Neighbour");
        animator = neighbour->getComponent<Animator>();
        body = neighbour->findChild("Body");
        head = neighbour->findChild("Body/Head");
    }

    // The rig the sample data animates: Body, Body/Head, Body/Arm.
    SceneObject& makeNeighbour(const std::string& name) {
        SceneObject& o = world.createObject(name);
        SceneObject& b = o.createChild("Body");
        // Child names have to match the track paths in the sample data, such as "Body/Head".
        b.createChild("Head");
        b.createChild("Arm");
        o.addComponent<Recorder>();
        o.addComponent<Animator>().setData(data);
        return o;
    }

    // The probe renders after the render system, as the last of the frame's systems.
    World world{frameSystems().add<PoseProbe>()};
    std::shared_ptr<const AnimationData> data;
    SceneObject* neighbour = nullptr;
    Animator* animator = nullptr;
    SceneObject* body = nullptr;
    SceneObject* head = nullptr;
};

TEST_F(AnimatorTest, StatesAreSelectedByTheIntParameter) {
    struct Case {
        std::vector<int> values;
        std::vector<std::string> states;
    };
    // 2 and 27 select no state: the current one goes on.
    const Case cases[] = {
        {{1}, {"Walk"}},
        {{3, 0}, {"Work", "Idle"}},
        {{1, 2, 27}, {"Walk", "Walk", "Walk"}},
        {{1, 3, 1}, {"Walk", "Work", "Walk"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh object for each case, so that each starts in the entry state whatever the case
        // before it left behind.
        Animator& a = *makeNeighbour("n" + std::to_string(n++)).getComponent<Animator>();
        EXPECT_EQ(a.stateName(), "Idle") << "the entry state";
        for (size_t i = 0; i < c.values.size(); ++i) {
            a.setInteger("Anim", c.values[i]);
            world.runFrames(3);
            EXPECT_EQ(a.stateName(), c.states[i]) << "after Anim = " << c.values[i];
            // The parameter keeps its value even when, as with 2 and 27, no transition uses it.
            EXPECT_EQ(a.getInteger("Anim"), c.values[i]);
        }
    }

    // Writing the same value every frame does not restart the state.
    animator->setInteger("Anim", 1);
    for (int i = 0; i < 60; ++i) {
        animator->setInteger("Anim", 1);
        world.step();
    }
    EXPECT_EQ(animator->stateName(), "Walk");
    // The frame that enters Walk already plays its share, so 60 steps make a full second. A
    // restart on each write would keep this close to 0.
    EXPECT_NEAR(animator->normalizedTime(), 2.0f, 1e-3f) << "one second of a 0.5 s loop";
}

TEST_F(AnimatorTest, TriggerFiresOnceAndIsConsumed) {
    animator->setTrigger("Attack");
    // A trigger is a flag and not a counter: setting it twice before a frame still gives one
    // attack.
    animator->setTrigger("Attack");
    EXPECT_TRUE(animator->getTrigger("Attack"));
    world.step();
    EXPECT_EQ(animator->stateName(), "Attack");
    EXPECT_FALSE(animator->getTrigger("Attack")) << "consumed by the transition";

    // The attack is not interruptible: Anim waits until its exit time.
    animator->setInteger("Anim", 1);
    // With the step above this makes 29 frames, or 0.483 s, just short of the exit at 0.5 s.
    world.runFrames(28);
    EXPECT_EQ(animator->stateName(), "Attack");
    world.runFrames(2);  // 31 frames: past the 0.5 s clip
    EXPECT_EQ(animator->stateName(), "Walk") << "Attack -> Idle at its exit time, then Anim";
    world.runFrames(60);
    EXPECT_EQ(journal.count("Hit 10"), 1) << "the trigger fired one attack";

    // A trigger set where no transition can use it waits; a reset one is gone.
    animator->setInteger("Anim", 0);
    world.step();
    animator->setTrigger("Attack");
    // Set and reset fall between two frames, so no transition gets to see the trigger.
    animator->resetTrigger("Attack");
    world.runFrames(40);
    EXPECT_EQ(animator->stateName(), "Idle");
    EXPECT_EQ(journal.count("Hit 10"), 1);
}

TEST_F(AnimatorTest, ExitTimeWaitsForItsConditionsOnALoopingState) {
    animator->setInteger("Anim", 1);
    // Three loops are 1.5 s. Passing the exit time does not use the transition up: it stays open,
    // and once Tired is set a single step takes it.
    world.runFrames(90);  // three loops, past the exit time of 2, but not tired
    EXPECT_EQ(animator->stateName(), "Walk");
    animator->setBool("Tired", true);
    world.step();
    EXPECT_EQ(animator->stateName(), "Sit");

    animator->setInteger("Anim", 0);
    world.runFrames(5);
    EXPECT_EQ(animator->stateName(), "Sit") << "not interruptible: Anim is not tried";
    animator->setInteger("Anim", 1);
    // Pace is what lets Sit go. At 1 the state held through the five frames above; at 2 one step
    // leaves it, and Anim then leads on to Walk.
    animator->setFloat("Pace", 2.0f);
    world.step();
    EXPECT_EQ(animator->stateName(), "Walk");

    // Tired from the start: it leaves Walk exactly after two loops.
    animator->setFloat("Pace", 1.0f);
    // The step that entered Walk and these 57 make 58 frames, 0.967 s, short of two loops of 0.5
    // s. Four more go two frames past 1 s, so Sit has barely begun.
    world.runFrames(57);
    EXPECT_EQ(animator->stateName(), "Walk");
    world.runFrames(4);
    EXPECT_EQ(animator->stateName(), "Sit");
    EXPECT_LT(animator->normalizedTime(), 0.05f);
}

TEST_F(AnimatorTest, KeysAreInterpolatedOntoTheChild) {
    // The work clip moves Body/Head over 2 s: z 0 -> 0.4, pitch 0 -> 40, scale y 1 -> 2.
    struct Case {
        int frames;  // total frames of 1/60 s
        float z, pitch, scaleY;
    };
    // 30 frames are 0.5 s, a quarter of the clip, hence z 0.1, pitch 10 and scale 1.25. 240 frames
    // are 4 s, twice its length.
    const Case cases[] = {{30, 0.1f, 10, 1.25f},
                          {60, 0.2f, 20, 1.5f},
                          {90, 0.3f, 30, 1.75f},
                          {240, 0.4f, 40, 2.0f}};  // held at the last key
    animator->setInteger("Anim", 3);
    int done = 0;
    for (const Case& c : cases) {
        // The counts in the table are totals, so only the difference to the previous case is run.
        world.runFrames(c.frames - done);
        done = c.frames;
        const Transform& t = head->transform();
        EXPECT_NEAR(t.localPosition().z, c.z, 1e-4f) << c.frames;
        EXPECT_NEAR(t.localPosition().y, 1.5f, 1e-5f) << c.frames;
        EXPECT_NEAR(eulerFromQuat(t.localRotation()).x, c.pitch, 1e-2f) << c.frames;
        EXPECT_NEAR(t.localScale().y, c.scaleY, 1e-4f) << c.frames;
    }
    EXPECT_FLOAT_EQ(animator->getFloat("Pace"), 0.5f) << "the event at 1 s set it";
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f) << "a clip that does not loop stops";

    // Quaternion keys: the attack turns the arm 0 -> 90 degrees of pitch in 0.5 s.
    animator->setTrigger("Attack");
    // 15 frames are 0.25 s, half of the attack clip, so half of the 90 degrees.
    world.runFrames(15);
    EXPECT_NEAR(eulerFromQuat(neighbour->findChild("Body/Arm")->transform().localRotation()).x,
                45.0f, 1e-2f);
}

TEST_F(AnimatorTest, EventsFireOncePerLoopAtTheirClipTimeInScaledTime) {
    // The walk clip (0.5 s, looping) has Step left at 0, Step right at 0.25, LoopEnd at 0.5.
    // Each case plays 2.1 s of clip time: four whole loops and the start of a fifth.
    struct Case {
        float timeScale;
        float speed;
        int frames;
    };
    // Time scale, speed and frames / 60 multiply to 2.1 in each row, for example 0.25 * 3 * 168 /
    // 60. In the last row one frame covers 0.3 s of clip, more than the gap between events, so its
    // first frame fires both steps and the second fires LoopEnd and the next loop's first step.
    const Case cases[] = {{1, 1, 126},     {0.5f, 1, 252}, {1, 2, 63},
                          {0.25f, 3, 168}, {1, 6, 21},     {1, 18, 7}};
    std::vector<std::string> expected;
    for (int loop = 0; loop < 4; ++loop)
        for (const char* line : {"Step left @0", "Step right @0.25", "LoopEnd @0.5"})
            expected.push_back(line);
    expected.push_back("Step left @0");

    int n = 0;
    for (const Case& c : cases) {
        Animator& a = *makeNeighbour("n" + std::to_string(n++)).getComponent<Animator>();
        neighbour->setActive(false);  // only the new one records
        a.setInteger("Anim", 1);
        a.setSpeed(c.speed);
        world.time().setTimeScale(c.timeScale);
        journal.clear();
        world.runFrames(c.frames);
        EXPECT_EQ(journal.lines, expected) << "time scale " << c.timeScale << ", speed " << c.speed;
        // 2.1 s divided by the 0.5 s clip.
        EXPECT_NEAR(a.normalizedTime(), 4.2f, 1e-3f);
        // Otherwise this object would go on writing into the journal of the next case.
        a.object().setActive(false);
    }
}

TEST_F(AnimatorTest, NothingAdvancesWhileDisabledAtSpeedZeroOrTimeScaleZero) {
    struct Case {
        const char* name;
        // Called with true to freeze and with false to undo it.
        std::function<void(Animator&, World&, bool)> freeze;
    };
    const Case cases[] = {
        {"disabled", [](Animator& a, World&, bool on) { a.setEnabled(!on); }},
        {"speed 0", [](Animator& a, World&, bool on) { a.setSpeed(on ? 0 : 1); }},
        {"time scale 0", [](Animator&, World& w, bool on) { w.time().setTimeScale(on ? 0 : 1); }},
        {"object inactive", [](Animator& a, World&, bool on) { a.object().setActive(!on); }},
    };
    for (const Case& c : cases) {
        animator->setInteger("Anim", 1);
        world.runFrames(10);
        const float time = animator->normalizedTime();
        const Vec3 pose = body->transform().localPosition();
        journal.clear();
        c.freeze(*animator, world, true);
        world.runFrames(90);
        EXPECT_TRUE(journal.lines.empty()) << c.name;
        EXPECT_FLOAT_EQ(animator->normalizedTime(), time) << c.name;
        EXPECT_EQ(body->transform().localPosition(), pose) << c.name;
        c.freeze(*animator, world, false);
        // Half a second is one full loop, so it crosses 0.25 s once whether the clip goes on from
        // where it stopped or, as after disabling, starts again at 0.
        world.runFrames(30);
        EXPECT_EQ(journal.count("Step right @0.25"), 1) << c.name << ": runs again";
    }
}

TEST_F(AnimatorTest, RestartsFromEntryAtTimeZeroKeepingParameters) {
    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"re-enabled", [this](bool on) { animator->setEnabled(on); }},
        {"object re-activated", [this](bool on) { neighbour->setActive(on); }},
    };
    for (const Case& c : cases) {
        animator->setInteger("Anim", 1);
        animator->setFloat("Pace", 1.25f);
        // 40 frames are 0.667 s, or 1.33 loops, so both the state and the time are away from their
        // starting values before the restart.
        world.runFrames(40);
        ASSERT_EQ(animator->stateName(), "Walk");
        ASSERT_GT(animator->normalizedTime(), 1.0f);
        // No frame runs between off and on or before the checks, so the restart has to happen in
        // these calls themselves.
        c.set(false);
        c.set(true);
        EXPECT_EQ(animator->stateName(), "Idle") << c.name;
        EXPECT_EQ(animator->normalizedTime(), 0.0f) << c.name;
        EXPECT_EQ(animator->getInteger("Anim"), 1) << c.name;
        EXPECT_FLOAT_EQ(animator->getFloat("Pace"), 1.25f) << c.name;
        journal.clear();
        world.step();
        // Anim is still 1, so one step is enough to go from the entry state back to Walk.
        EXPECT_EQ(animator->stateName(), "Walk") << c.name;
        ASSERT_FALSE(journal.lines.empty()) << c.name;
        EXPECT_EQ(journal.lines.front(), "Step left @0") << c.name << ": the clip starts at 0";
    }
}

TEST_F(AnimatorTest, BoneOverriddenInLateUpdateWinsForTheFrame) {
    EXPECT_EQ(animator->bone("Head"), head);
    EXPECT_EQ(animator->bone("Tail"), nullptr);
    HeadTurner& turner = neighbour->addComponent<HeadTurner>();
    PoseProbe& probe = world.system<PoseProbe>();
    probe.watch = head;

    animator->setInteger("Anim", 3);  // the work clip pitches the head and moves it
    world.runFrames(60);
    EXPECT_NEAR(probe.euler.y, 30.0f, 1e-3f) << "the override is what renders";
    EXPECT_NEAR(probe.euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(probe.position.z, 0.2f, 1e-4f) << "channels not overridden stay animated";

    turner.setEnabled(false);
    world.step();
    EXPECT_NEAR(probe.euler.y, 0.0f, 1e-3f);
    // The animator writes the head's rotation anew in each frame, so nothing of the override
    // remains. The clip pitches 20 degrees a second, and 61 frames give 20.33.
    EXPECT_NEAR(probe.euler.x, 61 / 60.0f * 20, 1e-2f) << "animation owns the head again";
}

TEST_F(AnimatorTest, EventsReachEveryComponentThatHasTheOperation) {
    Echo& echo = neighbour->addComponent<Echo>();
    echo.setEnabled(false);  // events reach disabled components too, like other events
    animator->setInteger("Anim", 1);
    // A watcher hears of each event after its receivers have handled it.
    animator->eventFired = [&](const AnimationData::ClipEvent& e) {
        journal.lines.push_back("told of " + e.op);
    };
    world.step();
    // Recorder was added before Echo, and the lines follow that order. One step is enough, since
    // the first event lies at time 0.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"Step left @0", "Echo left", "told of Step"}));
}

// A body under an agent-steered root hands its events to the root's components.
TEST_F(AnimatorTest, EventsGoToTheEventReceiverInsteadOfTheOwnObject) {
    SceneObject& root = world.createObject("Root");
    root.addComponent<Echo>();
    animator->eventReceiver = &root;
    animator->setInteger("Anim", 1);
    world.step();
    // The Recorder on the animator's own object also has Step, yet writes nothing: the receiver
    // replaces the object and is not added to it.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Echo left"}));

    // The load-time check looks for the operations on the receiver too.
    auto tree = world.createDetached("Loaded");
    tree->createChild("Body");
    tree->addComponent<Recorder>();
    Animator& a = tree->addComponent<Animator>();
    a.setData(data);
    SceneObject& bare = world.createObject("Bare");
    // The tree's own Recorder has the operations, so an error can only come from looking at the
    // bare receiver.
    a.eventReceiver = &bare;
    RecordingContext ctx(world.assets());
    // Validators are kept per type, so the walk up the base types runs the inherited ones too.
    for (const TypeInfo* t = &a.type(); t; t = t->base())
        for (const auto& validate : t->validators)
            validate(a, ctx);
    ASSERT_FALSE(ctx.errors.empty());
    EXPECT_NE(ctx.errors[0].find("no component of this object has that operation"),
              std::string::npos)
        << ctx.errors[0];
}

TEST_F(AnimatorTest, ValidatorChecksEventOperationsArgumentsAndPaths) {
    struct Case {
        std::string clip;     // the one clip's body
        std::string problem;  // expected in the single error; empty: no error
    };
    // An argument the operation does not take is accepted, as with LoopEnd and 3. Two events with
    // the same unknown operation give a single error, which names the first of them, at 0.5 s.
    const Case cases[] = {
        {R"("events": [{"time": 0, "op": "Step", "string": "left"}])", ""},
        {R"("events": [{"time": 0, "op": "LoopEnd", "int": 3}])", ""},
        {R"("events": [{"time": 0.5, "op": "Wave"}, {"time": 0.7, "op": "Wave"}])",
         "animation event 'Wave' at 0.5 s of clip 'c' in test/validate.json: no component "
         "of this object has that operation"},
        {R"("events": [{"time": 0, "op": "Hit", "string": "hard"}])", "takes an int"},
        {R"("events": [{"time": 0, "op": "SetPace"}])", "takes a float"},
        {R"("tracks": [{"path": "Body/Tail", "scale": [{"time": 0, "value": [1, 1, 1]}]}])",
         "names child 'Body/Tail', which this object does not have"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto d = AnimationData::parse(
            R"({"entry": "S", "states": [{"name": "S", "clip": "c"}],
                "clips": [{"name": "c", "length": 1, )" +
                c.clip + "}]}",
            "validate", error);
        ASSERT_TRUE(d) << error;
        // The validator's message names this path and not the name passed to parse, so the data
        // has to be in the cache under it.
        world.assets().put("test/validate.json", d);
        auto tree = world.createDetached("Loaded");
        tree->createChild("Body");
        tree->addComponent<Recorder>();
        Animator& a = tree->addComponent<Animator>();
        a.setData(d);
        RecordingContext ctx(world.assets());
        for (const TypeInfo* t = &a.type(); t; t = t->base())
            for (const auto& validate : t->validators)
                validate(a, ctx);
        if (c.problem.empty()) {
            // The streamed part is evaluated only on failure, so front() is not called on an empty
            // list.
            EXPECT_TRUE(ctx.errors.empty()) << c.clip << ": " << ctx.errors.front();
        } else {
            ASSERT_EQ(ctx.errors.size(), 1u) << c.clip;
            EXPECT_NE(ctx.errors[0].find(c.problem), std::string::npos) << ctx.errors[0];
        }
    }
}

TEST_F(AnimatorTest, SteadyStateFramesDoNotAllocate) {
    recordLines = false;
    animator->setInteger("Anim", 1);
    // 65 frames end 0.083 s into a loop. On a boundary, rounding could put an event on either side
    // of the counted stretch. They also let one-time allocations happen before counting starts.
    world.runFrames(65);  // off the loop boundaries, so the count below is exact
    const Recorder& recorder = *neighbour->getComponent<Recorder>();
    const int calls = recorder.calls;
    // Read last before the frames, so the lookups above cannot add to the count.
    const size_t before = gAllocations;
    world.runFrames(300);
    EXPECT_EQ(gAllocations - before, 0u);
    // 300 frames are 5 s, ten loops of 0.5 s with three events each.
    EXPECT_EQ(recorder.calls - calls, 30) << "ten loops of events were fired meanwhile";
}

}  // namespace
