/*
 * Checks routines that pause and resume across frames, calls delayed by name, calls by name with
 * converted arguments, and event subscriptions. The fixture runs one frame before each test, so
 * frame numbers and times in the tests count on from frame 1 at 60 frames per second. Progress is
 * read from the shared journal, which also records frame numbers, or from the counter on the
 * component.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "engine/routine/Event.h"
#include "support/Journal.h"

using namespace engine;

namespace {

Journal journal;

class Ticker : public Component {
public:
    int calls = 0;
    float lastArg = 0;
    // Each line after a pause carries the frame number, so a test can tell in which frame the
    // routine woke. Waiting for the end of the frame resumes within the same frame: started in
    // frame 1 with 0.05 s, it logs frames 4, 5 and 5.
    Routine Steps(float seconds) {
        journal.add("begin");
        co_await wait(seconds);
        journal.add("after wait " + std::to_string(world().time().frameCount()));
        co_await nextFrame();
        journal.add("next frame " + std::to_string(world().time().frameCount()));
        co_await endOfFrame();
        journal.add("end of frame " + std::to_string(world().time().frameCount()));
    }
    // Has no way out of its loop, so it ends only when something stops it; the counter tells how
    // often it woke.
    Routine Forever() {
        for (;;) {
            co_await wait(0.1f);
            ++calls;
        }
    }
    // Starts a second routine on the same component and awaits its handle, so the last line is
    // written only once that routine has run to its end.
    Routine Outer() {
        journal.add("outer begin");
        co_await startRoutine(Steps(0.05f));
        journal.add("outer end");
    }
    void Ping() {
        ++calls;
        journal.add("ping");
    }
    void Store(float v) { lastArg = v; }
    void Hear() { journal.add("ticker heard"); }
    // Only what is listed here can be reached by name. The other routines have to be started from
    // the object their function returns.
    static void describe(Description<Ticker>& d) {
        d.op("Ping", &Ticker::Ping).op("Store", &Ticker::Store).routine("Steps", &Ticker::Steps);
    }
};

class Listener : public Component {
public:
    void Hear() { journal.add("listener heard"); }
};

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        world.registry().add<Ticker>("Ticker");
        ticker = &world.createObject("t").addComponent<Ticker>();
        // Runs frame 1, which the frame numbers in the tests rely on.
        world.step();
    }
    World world;
    Ticker* ticker = nullptr;
};

TEST_F(Routines, BodyRunsAtOnceAndWaitsResumeInOrder) {
    // Frame 1 has run; at 60 fps a 0.05 s wait ends at frame 4 (t = 0.0667).
    ticker->startRoutine(ticker->Steps(0.05f));
    // No frame has run since the start, so the part before the first pause ran inside
    // startRoutine.
    EXPECT_EQ(journal.lines, std::vector<std::string>{"begin"});
    world.runFrames(5);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"begin", "after wait 4", "next frame 5",
                                                       "end of frame 5"}));
}

TEST_F(Routines, WaitZeroResumesNextFrameAndStartByNameTakesArgument) {
    // The value becomes the wait in seconds. Even a wait of zero gives up the current frame, so
    // the routine resumes in frame 2.
    ticker->startRoutine("Steps", Value{0.0f});
    world.step();
    EXPECT_TRUE(journal.has("after wait 2"));
    // An unknown name gives an invalid handle and a log line, so a caller has to check the handle.
    EXPECT_FALSE(ticker->startRoutine("Nope", Value{}).valid());
    EXPECT_TRUE(world.log().contains("no routine named 'Nope'"));
}

TEST_F(Routines, AwaitingAnotherRoutineResumesWhenItFinishes) {
    ticker->startRoutine(ticker->Outer());
    world.runFrames(6);
    ASSERT_TRUE(journal.has("outer end"));
    // The outer line comes directly after the last line of the inner routine, so the outer one
    // waited for all of it and not just for its first pause.
    EXPECT_EQ(journal.at("outer end"), journal.at("end of frame 5") + 1);
}

TEST_F(Routines, DeactivationStopsRoutinesButDisablingDoesNot) {
    ticker->startRoutine(ticker->Forever());
    world.runFrames(30);  // 0.5 s
    const int beforeDisable = ticker->calls;
    // A wait of 0.1 s takes 6 frames, or 7 if rounding just misses the sixth. Thirty frames
    // therefore give 5 wakes at best and 4 at worst.
    EXPECT_GE(beforeDisable, 4);
    ticker->setEnabled(false);
    world.runFrames(30);
    EXPECT_GT(ticker->calls, beforeDisable) << "disabling keeps routines running";
    ticker->object().setActive(false);
    const int atDeactivate = ticker->calls;
    // Activating the object again must not revive the routine; 30 more frames would be enough for
    // several wakes.
    ticker->object().setActive(true);
    world.runFrames(30);
    EXPECT_EQ(ticker->calls, atDeactivate) << "deactivating stopped the routine for good";
}

TEST_F(Routines, StopByHandleAndByName) {
    RoutineHandle h = ticker->startRoutine(ticker->Forever());
    // The name is a label given at the start, not a registered routine, and it lets this one be
    // stopped without a handle.
    ticker->startRoutine(ticker->Forever(), "named");
    ticker->stopRoutine(h);
    EXPECT_FALSE(h.running());
    world.runFrames(9);  // up to t = 0.167: one tick of the named routine, none of the stopped one
    EXPECT_EQ(ticker->calls, 1);
    ticker->stopRoutine("named");
    // Twelve frames are 0.2 s, long enough for another wake if the stop by name had failed.
    world.runFrames(12);
    EXPECT_EQ(ticker->calls, 1);
}

TEST_F(Routines, StartingOnInactiveObjectOnlyWarns) {
    ticker->object().setActive(false);
    // Calling Steps only creates the routine. The journal stays empty, so not even the part before
    // the first pause runs when the start is refused.
    EXPECT_FALSE(ticker->startRoutine(ticker->Steps(0)).valid());
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_TRUE(world.log().contains("inactive"));
}

TEST_F(Routines, WaitsAndDelayedCallsFreezeAtTimeScaleZeroAndStretchUnderSlowMotion) {
    ticker->startRoutine(ticker->Forever());
    ticker->invoke("Ping", 0.5f);
    world.time().setTimeScale(0);
    world.runFrames(120);
    EXPECT_EQ(ticker->calls, 0);
    EXPECT_TRUE(ticker->isInvoking("Ping"));
    world.time().setTimeScale(0.5f);
    world.runFrames(59);  // 0.49 s of scaled time
    // Looks in the journal, not at the counter, because the looping routine raises the same
    // counter once time moves again.
    EXPECT_FALSE(journal.has("ping"));
    // At half speed a frame adds 1/120 s, so 61 frames make 0.508 s and pass the 0.5 s delay that
    // 59 frames had not reached.
    world.runFrames(2);
    EXPECT_TRUE(journal.has("ping"));
    EXPECT_FALSE(ticker->isInvoking("Ping"));
}

TEST_F(Routines, DelayedCallsSurviveDeactivationCancelAndRepeat) {
    ticker->invoke("Ping", 0.1f);
    // Unlike a routine, the pending call is kept: 10 frames are 0.167 s, past its 0.1 s delay.
    ticker->object().setActive(false);
    world.runFrames(10);
    EXPECT_EQ(ticker->calls, 1) << "a delayed call survives deactivation";

    ticker->object().setActive(true);
    ticker->invoke("Ping", 0.1f);
    ticker->cancelInvoke("Ping");
    world.runFrames(10);
    EXPECT_EQ(ticker->calls, 1);

    ticker->invokeRepeating("Ping", 0.1f, 0.25f);
    world.runFrames(60);  // calls at 0.1, 0.35, 0.6, 0.85
    // One call from the first part plus the four repeats.
    EXPECT_EQ(ticker->calls, 5);
    // Without a name it cancels the repeating call as well.
    ticker->cancelInvoke();
    world.runFrames(60);
    EXPECT_EQ(ticker->calls, 5);

    ticker->invoke("Unknown", 0.1f);
    // Logged by invoke itself, since no frame runs before this check.
    EXPECT_TRUE(world.log().contains("no operation named 'Unknown'"));
}

TEST_F(Routines, ARepeatFasterThanTheFrameRateRunsOnceAFrameAndHoldsNoOtherCallBack) {
    Ticker& other = world.createObject("other").addComponent<Ticker>();
    // About 16 repeats fall due in each frame of 0.0167 s. Making up for all of them would give
    // over 160 calls in 10 frames instead of 10.
    ticker->invokeRepeating("Ping", 0, 0.001f);
    other.invoke("Ping", 0.05f);
    world.runFrames(10);
    EXPECT_EQ(ticker->calls, 10);
    EXPECT_EQ(other.calls, 1) << "due at frame 4 (t = 0.0667)";
}

TEST_F(Routines, DelayedCallsDieWithTheirComponent) {
    ticker->invoke("Ping", 0.1f);
    world.destroy(*ticker);
    world.runFrames(20);
    EXPECT_FALSE(journal.has("ping"));
    // The entry has to leave the queue, not merely be skipped when its time comes.
    EXPECT_EQ(world.invokes().size(), 0u);
}

TEST_F(Routines, CallByNameConvertsArguments) {
    // The argument is an integer while Store takes a float, so the call has to convert it.
    EXPECT_TRUE(ticker->call("Store", Value{3}));
    EXPECT_FLOAT_EQ(ticker->lastArg, 3.0f);
}

TEST(Event, CallsInSubscriptionOrderAndUnsubscribesLastMatch) {
    journal.clear();
    World world;
    Ticker& t = world.createObject("t").addComponent<Ticker>();
    Listener& l = world.createObject("l").addComponent<Listener>();
    Event e;
    e.subscribe(&l, &Listener::Hear);
    e.subscribe(&t, &Ticker::Hear);
    e.subscribe(&l, &Listener::Hear);
    e();
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"listener heard", "ticker heard", "listener heard"}));
    journal.clear();
    // The listener is subscribed first and third. Removing the last match leaves listener, ticker;
    // removing the first would leave ticker, listener.
    e.unsubscribe(&l, &Listener::Hear);
    e();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"listener heard", "ticker heard"}));
    journal.clear();
    world.destroy(t);
    // Lets the destruction take effect. The event still had the ticker subscribed, and from here
    // on the reference to it must not be used.
    world.step();
    e();
    EXPECT_EQ(journal.lines, std::vector<std::string>{"listener heard"})
        << "destroyed subscriber skipped";
}

}  // namespace
