/*
 * Checks how TweenSystem behaves inside a running World: when tween writes land in a frame, which
 * tween replaces which, how kills and destroyed targets end tweens, and whether steady frames
 * allocate. The fixture starts tweens through the static Tween functions and moves time on with
 * step() or runFrames(). Callbacks made by note() append names to a Journal, which tells a
 * completed tween from one that ended silently. At 60 frames a second, a one-second tween ends on
 * its 60th frame.
 */
#include "engine/runtime/FrameSystems.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "support/Journal.h"

using namespace engine;

// Counts heap allocations while a test asks for it.
namespace {
// Both are atomic because operator new may be called from any thread, and constant-initialised, so
// they are usable for allocations made before main starts.
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    // malloc(0) may return null, which would look like running out of memory here, so a zero-size
    // request asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Out of line, so the compiler never pairs an inlined free() with a new expression.
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class Lamp : public Component {
public:
    float brightness = 1;
    Color tint = Color::white();
};

// Notes the x position its object has in update and in lateUpdate.
class Probe : public Component {
public:
    explicit Probe(Journal& j) : journal(j) {}
    void update() override { journal.add("update " + x()); }
    void lateUpdate() override { journal.add("lateUpdate " + x()); }
    // The cast drops the fraction, so 0.97 is noted as 0.
    std::string x() const { return std::to_string(static_cast<int>(transform().position().x)); }
    Journal& journal;
};

class TweenSystems : public ::testing::Test {
protected:
    World world{frameSystems()};
    TweenSystem& tweens = world.system<TweenSystem>();
    SceneObject& object = world.createObject("box");
    Journal journal;
    std::function<void()> note(std::string line) {
        return [this, line] { journal.add(line); };
    }
};

}  // namespace

TEST_F(TweenSystems, WritesAfterUpdateAndBeforeLateUpdate) {
    auto& probe = object.addComponent<Probe>(journal);
    // The tween lasts one frame, so its single write is the exact end value. Anything just short
    // of 1 would be cut to 0 by Probe and hide the order.
    Tween::move(object.transform(), {1, 0, 0}, 1 / 60.f);
    world.step();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"update 0", "lateUpdate 1"}));
    EXPECT_EQ(&probe.object(), &object);
}

TEST_F(TweenSystems, ANewTweenOfTheSamePropertyReplacesTheRunningOne) {
    Lamp& lamp = object.addComponent<Lamp>();
    Lamp& otherLamp = world.createObject("other").addComponent<Lamp>();
    // Capturing the reference parameter by reference binds to the Lamp itself, so the returned
    // lambdas stay valid after getB returns.
    auto getB = [](Lamp& l) { return [&l] { return l.brightness; }; };
    auto setB = [](Lamp& l) { return [&l](float v) { l.brightness = v; }; };
    struct Case {
        const char* name;
        // Stored as functions so that no tween exists until the loop asks for it; otherwise the
        // cases would replace one another's tweens while the table is built.
        std::function<Tween()> first, second;
        bool replaces;
    };
    Transform& tr = object.transform();
    const Case cases[] = {
        {"move then move", [&] { return Tween::move(tr, Vec3(1), 1); },
         [&] { return Tween::move(tr, Vec3(2), 1).local(); }, true},
        {"named property", [&] { return Tween::to(lamp, "alpha", getB(lamp), setB(lamp), 0, 1); },
         [&] { return Tween::to(lamp, "alpha", getB(lamp), setB(lamp), 1, 1); }, true},
        {"same field", [&] { return Tween::to(lamp, &Lamp::brightness, 0, 1); },
         [&] { return Tween::to(lamp, &Lamp::brightness, 2, 1); }, true},
        {"move then scale", [&] { return Tween::move(tr, Vec3(1), 1); },
         [&] { return Tween::scale(tr, Vec3(2), 1); }, false},
        {"move then height", [&] { return Tween::move(tr, Vec3(1), 1); },
         [&] { return Tween::moveY(tr, 3, 1); }, false},
        {"other names", [&] { return Tween::to(lamp, "a", getB(lamp), setB(lamp), 0, 1); },
         [&] { return Tween::to(lamp, "b", getB(lamp), setB(lamp), 0, 1); }, false},
        {"other fields", [&] { return Tween::to(lamp, &Lamp::brightness, 0, 1); },
         [&] { return Tween::to(lamp, &Lamp::tint, Color::red(), 1); }, false},
        {"other target", [&] { return Tween::to(lamp, &Lamp::brightness, 0, 1); },
         [&] { return Tween::to(otherLamp, &Lamp::brightness, 0, 1); }, false},
    };
    for (const Case& c : cases) {
        journal.clear();
        c.first().ease(Ease::Linear).onComplete(note("first"));
        // The first tween is 20 frames in when the second starts. Unless replaced, it has 40
        // frames left and the second has 60, so the 70 frames below finish both.
        world.runFrames(20);
        Tween second = c.second().ease(Ease::Linear).onComplete(note("second"));
        EXPECT_EQ(tweens.activeCount(), c.replaces ? 1 : 2) << c.name;
        EXPECT_EQ(tweens.isTweening(second.key()), true) << c.name;
        world.runFrames(70);
        EXPECT_EQ(journal.count("first"), c.replaces ? 0 : 1) << c.name;
        EXPECT_EQ(journal.count("second"), 1) << c.name;
        EXPECT_EQ(tweens.activeCount(), 0) << c.name;
    }
}

TEST_F(TweenSystems, ReplacedTweenNoLongerWrites) {
    Transform& tr = object.transform();
    Tween first = Tween::move(tr, {10, 0, 0}, 1).ease(Ease::Linear);
    world.runFrames(30);
    // Half of a linear second puts x at 5, so the replacement starts there and heads back to 0. If
    // the first tween kept writing, x would be pulled towards 10.
    Tween::move(tr, {0, 0, 0}, 1).ease(Ease::Linear);
    EXPECT_FALSE(first.active());
    // Killing a dead handle is harmless and does not touch the replacement.
    first.kill(true);
    world.runFrames(60);
    EXPECT_EQ(tr.position(), Vec3(0));
}

TEST_F(TweenSystems, KillByObjectTargetPropertyOrHandle) {
    SceneObject& other = world.createObject("other");
    Lamp& lamp = object.addComponent<Lamp>();
    struct Case {
        const char* name;
        std::function<int()> kill;
        int ended;
        std::vector<std::string> stillRunning;
        bool complete;
    };
    const Case cases[] = {
        {"object and its components", [&] { return Tween::killAll(object); }, 3, {"other"}, false},
        {"one component",
         [&] { return Tween::killAll(lamp); },
         1,
         {"move", "scale", "other"},
         false},
        {"one property",
         [&] { return Tween::kill(object, TweenProperty::kPosition); },
         1,
         {"scale", "lamp", "other"},
         false},
        {"one field",
         [&] { return Tween::kill(lamp, &Lamp::brightness); },
         1,
         {"move", "scale", "other"},
         false},
        {"completing", [&] { return Tween::killAll(object, true); }, 3, {"other"}, true},
    };
    for (const Case& c : cases) {
        journal.clear();
        // A completing kill leaves the end values behind, so the targets are put back; otherwise a
        // later case could pass without any motion.
        object.transform().setPosition(Vec3(0));
        object.transform().setLocalScale(Vec3(1));
        lamp.brightness = 1;
        const Tween move = Tween::move(object.transform(), {4, 0, 0}, 1).onComplete(note("move"));
        const Tween scale = Tween::scale(object.transform(), Vec3(2), 1).onComplete(note("scale"));
        const Tween dim = Tween::to(lamp, &Lamp::brightness, 0, 1).onComplete(note("lamp"));
        const Tween far = Tween::move(other.transform(), {4, 0, 0}, 1).onComplete(note("other"));
        world.runFrames(10);
        const float x = object.transform().position().x;
        EXPECT_EQ(c.kill(), c.ended) << c.name;
        const std::pair<const char*, Tween> all[] = {
            {"move", move}, {"scale", scale}, {"lamp", dim}, {"other", far}};
        for (const auto& [name, t] : all) {
            const bool running = std::find(c.stillRunning.begin(), c.stillRunning.end(), name) !=
                                 c.stillRunning.end();
            EXPECT_EQ(t.active(), running) << c.name << ": " << name;
            // Killed silently, or completed with the callback: nothing in between.
            EXPECT_EQ(journal.has(name), !running && c.complete) << c.name << ": " << name;
        }
        if (c.complete) {
            EXPECT_EQ(object.transform().position().x, 4) << c.name;
            EXPECT_EQ(lamp.brightness, 0) << c.name;
        } else if (!move.active()) {
            // One more frame gives a tween that was not really ended the chance to write again.
            world.step();
            EXPECT_EQ(object.transform().position().x, x) << c.name << ": stays where it was";
        }
        Tween::killAll(object);
        Tween::killAll(other);
        EXPECT_EQ(tweens.activeCount(), 0);
    }
}

TEST_F(TweenSystems, HandleKillCompletesOrNot) {
    Transform& tr = object.transform();
    // Killed before a frame has run, so the resting place has to follow from the loop count. Two
    // legs go from 0 to 4 and back to 0; the three legs below go 0, 4, 0, 4 and rest at 4.
    Tween::move(tr, {4, 0, 0}, 1).loops(2, LoopType::PingPong).onComplete(note("a")).kill(true);
    EXPECT_EQ(tr.position().x, 0) << "an even ping-pong rests at its start";
    EXPECT_EQ(journal.count("a"), 1);
    Tween::move(tr, {4, 0, 0}, 1).loops(3, LoopType::PingPong).onComplete(note("b")).kill(true);
    EXPECT_EQ(tr.position().x, 4);
    EXPECT_EQ(journal.count("b"), 1);
    // Starts at 4, where the previous kill left the object, so after five frames a plain kill()
    // must leave x strictly between 4 and 0.
    Tween t = Tween::move(tr, {0, 0, 0}, 1).onComplete(note("c"));
    world.runFrames(5);
    t.kill();
    EXPECT_FALSE(journal.has("c"));
    EXPECT_GT(tr.position().x, 0);
    EXPECT_LT(tr.position().x, 4);
}

TEST_F(TweenSystems, DestroyedTargetEndsTheTweenWithoutCallbackOrTouchingIt) {
    Lamp& lamp = object.addComponent<Lamp>();
    // The setter reaches into the lamp: writing after it is freed would be a use after free.
    Tween viaSetter = Tween::to(
        lamp, "bright", [&lamp] { return lamp.brightness; },
        [&lamp](float v) { lamp.brightness = v; }, 0, 1);
    viaSetter.onComplete(note("setter"));
    Tween field = Tween::to(lamp, &Lamp::tint, Color::black(), 1).onComplete(note("field"));
    Tween move = Tween::move(object.transform(), {1, 0, 0}, 1).onComplete(note("move"));
    SceneObject& survivor = world.createObject("survivor");
    Lamp& kept = survivor.addComponent<Lamp>();
    // A tween on an unrelated object shows that ending the others leaves it running: it gets 10 +
    // 1 + 1 + 60 frames, more than the 60 it needs.
    Tween keptTween = Tween::to(kept, &Lamp::brightness, 0, 1);
    world.runFrames(10);

    world.destroy(lamp);
    world.step();
    EXPECT_FALSE(viaSetter.active());
    EXPECT_FALSE(field.active());
    // The move targets the Transform, which lives on with the object after the lamp is gone.
    EXPECT_TRUE(move.active());
    world.destroy(object);
    world.step();
    EXPECT_FALSE(move.active());
    // Asking a dead handle to complete must not run its callback, which the empty journal below
    // confirms.
    viaSetter.kill(true);
    move.kill(true);
    world.runFrames(60);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_FALSE(keptTween.active());
    EXPECT_EQ(kept.brightness, 0);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenSystems, CallbackMayChainTheNextTweenOfTheSameProperty) {
    Transform& tr = object.transform();
    int legs = 0;
    // next captures itself by reference so it can pass itself on. It must therefore outlive the
    // tweens that use it, which holds because the frames run inside this test.
    std::function<void()> next = [&] {
        ++legs;
        journal.add("leg " + std::to_string(legs) + " frame " +
                    std::to_string(world.time().frameCount()));
        // legs is raised before this line, so leg 1 starts the move to 2, leg 2 the move to 3, and
        // leg 3 starts nothing. A move takes 0.25 s, or 15 frames.
        if (legs < 3) Tween::move(tr, Vec3(static_cast<float>(legs + 1)), 0.25f).onComplete(next);
        // A second new tween lands in a fresh record, past the one being finished.
        if (legs == 1) Tween::scale(tr, Vec3(2), 0.25f);
    };
    Tween::move(tr, Vec3(1), 0.25f).onComplete(next);
    world.runFrames(15);
    EXPECT_EQ(tr.position(), Vec3(1));
    EXPECT_EQ(tr.localScale(), Vec3(1)) << "started in a callback: first moves next frame";
    world.step();
    EXPECT_GT(tr.localScale().x, 1);
    world.runFrames(44);
    // Each follow-up starts the frame after its predecessor ended.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"leg 1 frame 15", "leg 2 frame 30", "leg 3 frame 45"}));
    EXPECT_EQ(tr.position(), Vec3(3));
}

TEST_F(TweenSystems, CallbackMayKillOtherTweens) {
    Lamp& lamp = object.addComponent<Lamp>();
    Tween slow = Tween::to(lamp, &Lamp::brightness, 0, 1).onComplete(note("slow"));
    Tween::move(object.transform(), Vec3(1), 0.1f).onComplete([&] { slow.kill(); });
    // Longer than the 60 frames slow would need, so the missing note and a brightness above 0 show
    // that the kill worked.
    world.runFrames(70);
    EXPECT_FALSE(slow.active());
    EXPECT_FALSE(journal.has("slow"));
    EXPECT_GT(lamp.brightness, 0);
}

TEST_F(TweenSystems, SteadyStateFramesDoNotAllocate) {
    Lamp& lamp = object.addComponent<Lamp>();
    for (int i = 0; i < 50; ++i) {
        SceneObject& o = world.createObject("o" + std::to_string(i));
        Tween::move(o.transform(), Vec3(1), 1).loops(-1, LoopType::PingPong);
        Tween::rotateY(o.transform(), 90, 0.5f).loops(-1);
        Tween::shakePosition(o.transform(), 0.3f, Vec3(0.2f)).loops(-1);
    }
    Tween::to(
        lamp, "bright", [&lamp] { return lamp.brightness; },
        [&lamp](float v) { lamp.brightness = v; }, 0, 1)
        .loops(-1, LoopType::PingPong);
    Tween::alpha(lamp, &Lamp::tint, 0, 0.7f).loops(-1);
    // Runs a few frames first, so that what starting the tweens costs falls outside the count.
    world.runFrames(5);
    gAllocations = 0;
    gCounting = true;
    // Calls advance directly, so the count covers the tween system and not the rest of a world
    // step. 120 steps make 2 s, so loops wrap while counted: the 0.5 s rotations four times, the
    // 0.3 s shakes six.
    for (int i = 0; i < 120; ++i)
        tweens.advance(1 / 60.f);
    // Counting stops before the checks, since the test framework may allocate too.
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    // 50 objects with 3 tweens each, plus 2 on the lamp. Endless loops keep them running, so the
    // zero above was measured under the full load.
    EXPECT_EQ(tweens.activeCount(), 152);
}
