/*
 * Checks what a tween does to its target over time: easing, delay, loops, time scale, coordinate
 * space, rotation, shakes, and tweens of fields and accessors. The tests start tweens through the
 * static Tween functions, step a World built from frameSystems() and compare the target at chosen
 * frames. At 60 frames a second a frame count turns straight into tween time, so 30 frames are
 * half of a one-second tween. Checks midway allow a small tolerance, while many end values are
 * compared exactly.
 */
#include "engine/runtime/FrameSystems.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/World.h"

using namespace engine;

namespace {

// Other code that keeps moving and turning its object in update, one axis each, reading the
// rest back first so it leaves the tweened axis alone.
class Drifter : public Component {
public:
    float xPerFrame = 0;
    float yawPerFrame = 0;
    void update() override {
        Transform& t = transform();
        if (xPerFrame != 0) {
            Vec3 p = t.position();
            p.x += xPerFrame;
            t.setPosition(p);
        }
        if (yawPerFrame != 0) {
            Vec3 e = t.eulerAngles();
            // The yaw is set from the frame count and not added up, so with yawPerFrame 1 it is 15
            // degrees on frame 15 whatever was read back. The other two angles go back as read.
            e.y = yawPerFrame * static_cast<float>(world().time().frameCount());
            t.setEulerAngles(e);
        }
    }
};

// A UI-like component: a colour and a size as plain fields, a volume behind accessors.
class Widget : public Component {
public:
    Color color = Color::white();
    Vec2 size{100, 100};
    float volume() const {
        // Counting inside a const method is why gets is mutable.
        ++gets;
        return volume_;
    }
    void setVolume(float v) {
        ++sets;
        volume_ = v;
    }
    mutable int gets = 0;
    int sets = 0;

private:
    float volume_ = 1;
};

class Tweens : public ::testing::Test {
protected:
    // Declaration order matters: world creates object, and transform is taken from object, so
    // world must be built first.
    World world{frameSystems()};
    SceneObject& object = world.createObject("box");
    Transform& transform = object.transform();
    int completed = 0;
    std::function<void()> count() {
        return [this] { ++completed; };
    }
};

}  // namespace

TEST_F(Tweens, MoveEndsExactlyOnTheFrameItsDurationEndsAndCallsBackOnce) {
    const Vec3 end(6, -2, 3);
    Tween t = Tween::move(transform, end, 1.0f).ease(Ease::Linear).onComplete(count());
    world.runFrames(30);
    EXPECT_NEAR(transform.position().x, 3, 1e-4f);
    // Frame 59 of 60: x is about 5.9 and the tween must still run, which shows that rounding does
    // not end it a frame early.
    world.runFrames(29);
    EXPECT_LT(transform.position().x, 6);
    EXPECT_TRUE(t.active());
    EXPECT_EQ(completed, 0);
    world.step();
    EXPECT_EQ(transform.position(), end);
    EXPECT_FALSE(t.active());
    EXPECT_EQ(completed, 1);
    // Ten idle frames would expose a second callback or a late write.
    world.runFrames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(transform.position(), end);
}

TEST_F(Tweens, DefaultEaseIsExponentialOut) {
    Tween::move(transform, {1, 0, 0}, 1.0f);
    world.runFrames(6);
    // Matches 1 - 2^(-10t): at frame 6 t is 0.1, giving 1 - 1/2 = 0.5; at frame 30 t is 0.5,
    // giving 1 - 1/32 = 0.96875.
    EXPECT_NEAR(transform.position().x, 0.5f, 1e-3f);
    world.runFrames(24);
    EXPECT_NEAR(transform.position().x, 0.96875f, 1e-3f);
}

TEST_F(Tweens, DelayWaitsThenStartsFromWhereTheTargetIsThen) {
    Tween::move(transform, {2, 0, 0}, 0.5f).ease(Ease::Linear).delay(0.5f).onComplete(count());
    world.runFrames(10);
    EXPECT_EQ(transform.position().x, 0);
    // Moved by other code during the delay: the tween starts from here.
    transform.setPosition({1, 0, 0});
    world.runFrames(20);
    EXPECT_NEAR(transform.position().x, 1, 1e-4f);
    world.runFrames(15);
    // Halfway from 1 to 2. A start read when the tween was created would give 1 here, halfway from
    // 0 to 2.
    EXPECT_NEAR(transform.position().x, 1.5f, 1e-4f);
    // Delay and duration add up to 30 + 30 frames, so frame 59 is not done and frame 60 is.
    world.runFrames(14);
    EXPECT_EQ(completed, 0);
    world.step();
    EXPECT_EQ(transform.position().x, 2);
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, LoopsRestartAndPingPongCarryingUnusedTime) {
    struct Case {
        const char* name;
        LoopType type;
        int count;
        float duration;
        float frameTime;
        int frames;
        float expectX;
        bool done;
    };
    // Linear moves from 0 to 1 let the positions be worked out by hand. 195 frames are 3.25 s:
    // three legs are done and the fourth, running backwards, is a quarter through, so x is 0.75.
    // In the case spanning loops, 0.1 s holds 2.5 legs of 0.04 s, so x is 0.5 in the third.
    const Case cases[] = {
        {"restart x3 at 2.5 s is half into the third", LoopType::Restart, 3, 1, 1 / 60.f, 150, 0.5f,
         false},
        {"restart x3 ends at 3 s", LoopType::Restart, 3, 1, 1 / 60.f, 180, 1, true},
        {"ping-pong x2 comes back", LoopType::PingPong, 2, 1, 1 / 60.f, 75, 0.75f, false},
        {"ping-pong x2 ends at the start", LoopType::PingPong, 2, 1, 1 / 60.f, 120, 0, true},
        {"ping-pong x3 ends at the end", LoopType::PingPong, 3, 1, 1 / 60.f, 180, 1, true},
        {"restart forever", LoopType::Restart, -1, 1, 1 / 60.f, 615, 0.25f, false},
        {"ping-pong forever", LoopType::PingPong, -1, 1, 1 / 60.f, 195, 0.75f, false},
        // Coarse frames: 0.3 s of a 0.25 s loop is 0.05 s into the next one.
        {"restart keeps the overshoot", LoopType::Restart, -1, 0.25f, 0.1f, 3, 0.2f, false},
        {"ping-pong keeps the overshoot", LoopType::PingPong, -1, 0.25f, 0.1f, 3, 0.8f, false},
        {"one frame spanning loops", LoopType::Restart, 5, 0.04f, 0.1f, 1, 0.5f, false},
        // Three float 0.1 s frames sum to a hair under float 0.3: still the third frame.
        {"ends despite rounding", LoopType::Restart, 1, 0.3f, 0.1f, 3, 1, true},
    };
    for (const Case& c : cases) {
        World w{frameSystems()};
        Transform& tr = w.createObject().transform();
        int done = 0;
        Tween t = Tween::move(tr, {1, 0, 0}, c.duration)
                      .ease(Ease::Linear)
                      .loops(c.count, c.type)
                      .onComplete([&] { ++done; });
        for (int i = 0; i < c.frames; ++i)
            w.step(c.frameTime);
        EXPECT_NEAR(tr.position().x, c.expectX, 1e-3f) << c.name;
        // The callback belongs to the whole run of loops: three loops still give one call, and an
        // endless tween gives none.
        EXPECT_EQ(done, c.done ? 1 : 0) << c.name;
        EXPECT_EQ(t.active(), !c.done) << c.name;
        // A finished tween must sit exactly on its resting value, with nothing left over from
        // overshoot or float sums.
        if (c.done) {
            EXPECT_EQ(tr.position().x, c.expectX) << c.name << " lands exactly";
        }
    }
}

TEST_F(Tweens, ScaledTimeFreezesAtZeroAndStretchesAtHalf) {
    Tween::move(transform, {1, 0, 0}, 1.0f).ease(Ease::Linear).onComplete(count());
    world.runFrames(30);
    world.time().setTimeScale(0);
    world.runFrames(100);
    EXPECT_NEAR(transform.position().x, 0.5f, 1e-4f);
    // The 100 frames at scale 0 added no tween time. At 0.5 a frame adds 1/120 s, so the remaining
    // 0.5 s takes 60 frames.
    world.time().setTimeScale(0.5f);
    // The second half second of tween time takes a full second now.
    world.runFrames(59);
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(transform.position().x, 0.5f + 59 / 120.f, 1e-4f);
    world.step();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(transform.position().x, 1);
}

TEST_F(Tweens, UnscaledTweenRunsWhilePaused) {
    SceneObject& menu = world.createObject("menu");
    int menuDone = 0;
    Tween::move(menu.transform(), {1, 0, 0}, 1.0f).unscaled().onComplete([&] { ++menuDone; });
    Tween::move(transform, {1, 0, 0}, 1.0f).onComplete(count());
    // Both tweens get the same 60 paused frames, and the scaled one must neither move nor call
    // back.
    world.time().setTimeScale(0);
    world.runFrames(60);
    EXPECT_EQ(menuDone, 1);
    EXPECT_EQ(menu.transform().position().x, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(transform.position().x, 0);
}

TEST_F(Tweens, MoveInWorldOrLocalSpace) {
    SceneObject& parent = world.createObject("parent");
    parent.transform().setPosition({0, 10, 0});
    struct Case {
        TweenSpace space;
        float localY, worldY;
    };
    // The parent sits at y 10, so a world target of 12 means local 2, and a local target of 12
    // means world 22.
    for (const Case& c : {Case{TweenSpace::World, 2, 12}, Case{TweenSpace::Local, 12, 22}}) {
        SceneObject& child = world.createObject("child", &parent);
        Tween::move(child.transform(), {0, 12, 0}, 0.25f).space(c.space);
        world.runFrames(15);
        EXPECT_NEAR(child.transform().localPosition().y, c.localY, 1e-4f);
        EXPECT_NEAR(child.transform().position().y, c.worldY, 1e-4f);
    }
}

TEST_F(Tweens, MoveYWritesOnlyTheHeight) {
    auto& drifter = object.addComponent<Drifter>();
    drifter.xPerFrame = 0.1f;
    transform.setPosition({0, 0, 5});
    Tween::moveY(transform, 2, 0.5f).ease(Ease::Linear);
    // Drifter rewrites the position in update, ahead of the tween's write in the same frame, so x
    // can reach 1.5 only if the tween leaves it alone. y is halfway to 2.
    world.runFrames(15);
    EXPECT_NEAR(transform.position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(transform.position().y, 1, 1e-4f);
    EXPECT_EQ(transform.position().z, 5);
    world.runFrames(20);
    EXPECT_NEAR(transform.position().x, 3.5f, 1e-4f);
    EXPECT_EQ(transform.position().y, 2);
}

TEST_F(Tweens, RotateOneEulerAngleLeavesTheOthersToOtherCode) {
    auto& drifter = object.addComponent<Drifter>();
    drifter.yawPerFrame = 1;
    Tween::rotateX(transform, 30, 0.5f).ease(Ease::Linear);
    world.runFrames(15);
    EXPECT_NEAR(transform.eulerAngles().x, 15, 1e-2f);
    EXPECT_NEAR(transform.eulerAngles().y, 15, 1e-2f);
    // By frame 40 the tween has been over for 10 frames, while the yaw goes on following the frame
    // count.
    world.runFrames(25);
    EXPECT_NEAR(transform.eulerAngles().x, 30, 1e-2f);
    EXPECT_NEAR(transform.eulerAngles().y, 40, 1e-2f);
    // deltaAngle compares across the wrap, so an angle of 359.99 counts as near 0.
    EXPECT_NEAR(deltaAngle(transform.eulerAngles().z, 0), 0, 1e-2f);
}

TEST_F(Tweens, RotationsTakeTheShorterWay) {
    // Across 0 degrees: 350 to 10 passes through 0, not 180.
    transform.setEulerAngles({0, 350, 0});
    Tween::rotateY(transform, 10, 1.0f).ease(Ease::Linear);
    world.runFrames(30);
    // Halfway along the 20 degree arc the angle may read just under 360 or just over 0, hence
    // deltaAngle.
    EXPECT_NEAR(deltaAngle(transform.eulerAngles().y, 0), 0, 1e-2f);
    world.runFrames(30);
    EXPECT_NEAR(transform.eulerAngles().y, 10, 1e-2f);

    SceneObject& other = world.createObject();
    Tween::rotate(other.transform(), Vec3{0, 90, 0}, 1.0f).ease(Ease::Linear);
    world.runFrames(30);
    EXPECT_NEAR(other.transform().eulerAngles().y, 45, 1e-2f);
    world.runFrames(30);
    const Quat end = quatFromEuler({0, 90, 0});
    // q and -q are the same rotation, so the absolute dot product is compared with 1 and not the
    // components.
    EXPECT_NEAR(std::fabs(glm::dot(other.transform().rotation(), end)), 1, 1e-6f);
}

TEST_F(Tweens, ScaleIsLocal) {
    SceneObject& parent = world.createObject("parent");
    parent.transform().setLocalScale(Vec3(2));
    SceneObject& child = world.createObject("child", &parent);
    Tween::scale(child.transform(), Vec3(3), 0.5f);
    world.runFrames(30);
    // The world scale is 2 * 3 = 6. A tween of the world scale to 3 would have left the child at
    // 1.5.
    EXPECT_EQ(child.transform().localScale(), Vec3(3));
    EXPECT_EQ(child.transform().lossyScale(), Vec3(6));
}

TEST_F(Tweens, ShakeStaysWithinItsStrengthAndReturnsToTheStart) {
    const Vec3 start(1, 2, 3);
    transform.setPosition(start);
    Tween::shakePosition(transform, 0.5f, {0, 0.5f, 0}).onComplete(count());
    float maxY = 0;
    int moved = 0;
    // Covers 29 of the shake's 30 frames; the last is stepped separately because it must restore
    // the start exactly.
    for (int i = 0; i < 29; ++i) {
        world.step();
        const Vec3 offset = transform.position() - start;
        EXPECT_EQ(offset.x, 0);
        EXPECT_EQ(offset.z, 0);
        EXPECT_LE(std::fabs(offset.y), 0.5f + 1e-5f);
        maxY = std::max(maxY, std::fabs(offset.y));
        if (offset.y != 0) ++moved;
    }
    // Guards against a shake so faint that the limits above would pass without real motion.
    EXPECT_GT(maxY, 0.1f);
    EXPECT_GT(moved, 20);
    world.step();
    EXPECT_EQ(transform.position(), start);
    EXPECT_EQ(completed, 1);

    const Quat turned = quatFromEuler({10, 20, 0});
    transform.setRotation(turned);
    Tween::shakeRotation(transform, 0.5f, Vec3(15), 20, 180);
    world.runFrames(15);
    // A dot product below 1 means that the rotation has left turned halfway through the shake.
    EXPECT_LT(std::fabs(glm::dot(transform.rotation(), turned)), 0.99999f);
    world.runFrames(15);
    EXPECT_EQ(transform.rotation(), turned);
}

TEST_F(Tweens, FloatPropertyThroughGetterAndSetter) {
    Widget& w = object.addComponent<Widget>();
    Tween::to(
        w, "volume", [&] { return w.volume(); }, [&](float v) { w.setVolume(v); }, 0, 1.0f)
        .ease(Ease::Linear)
        .onComplete(count());
    world.runFrames(15);
    // Calling volume() in a check raises gets, so another check like this one changes the total
    // expected at the end.
    EXPECT_NEAR(w.volume(), 0.75f, 1e-4f);
    // One setter call per frame: 15 here and 60 once the tween is done, with no extra write at
    // either end.
    EXPECT_EQ(w.sets, 15);
    world.runFrames(45);
    EXPECT_EQ(w.volume(), 0);
    EXPECT_EQ(completed, 1);
    // The getter is read once, at the start; the two reads above are the test's own.
    EXPECT_EQ(w.gets, 3);
    EXPECT_EQ(w.sets, 60);
}

TEST_F(Tweens, FieldsColoursAndAlpha) {
    Widget& w = object.addComponent<Widget>();
    Tween::to(w, &Widget::size, Vec2{300, 50}, 0.5f).ease(Ease::Linear);
    Tween::alpha(w, &Widget::color, 0, 0.5f).ease(Ease::Linear);
    world.runFrames(15);
    // The components run side by side: x from 100 to 300 is at 200, y from 100 to 50 at 75.
    EXPECT_NEAR(w.size.x, 200, 1e-3f);
    EXPECT_NEAR(w.size.y, 75, 1e-3f);
    EXPECT_NEAR(w.color.a, 0.5f, 1e-4f);
    // Alpha writes only alpha: red belongs to whoever set it.
    w.color.r = 0.25f;
    world.runFrames(15);
    EXPECT_EQ(w.size, Vec2(300, 50));
    EXPECT_EQ(w.color, (Color{0.25f, 1, 1, 0}));

    // Here the whole colour is tweened, so the red set by hand and the faded alpha are both
    // overwritten.
    Tween::to(w, &Widget::color, Color::red(), 0.5f);
    world.runFrames(30);
    EXPECT_EQ(w.color, Color::red());
}
