/*
 * Checks how UiEvent behaves when its listeners change the list during a call, using a log of who
 * ran with which value.
 */
#include "engine/ui/UiEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Listener {
    std::vector<std::string>* log;
    void onValue(int v) { log->push_back("member " + std::to_string(v)); }
};

TEST(UiEvent, ListenersAddedOrRemovedDuringACallTakeEffectAsDocumented) {
    UiEvent<int> event;
    std::vector<std::string> log;
    ListenerId second = 0;
    event.add([&](int v) {
        log.push_back("first " + std::to_string(v));
        // second is captured by reference: it is still 0 here and gets its id below, before the
        // event is first raised.
        event.remove(second);                                                   // skipped at once
        event.add([&](int w) { log.push_back("late " + std::to_string(w)); });  // next call
    });
    second = event.add([&](int v) { log.push_back("second " + std::to_string(v)); });
    Listener l{&log};
    event.add(&l, &Listener::onValue);
    event(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "member 1"}));
    // The three are first, member and one late listener; second is gone.
    EXPECT_EQ(event.size(), 3u);

    log.clear();
    EXPECT_TRUE(event.remove(&l, &Listener::onValue));
    EXPECT_FALSE(event.remove(&l, &Listener::onValue));
    event(2);
    // This call adds another late listener, but only the one added during event(1) runs, hence a
    // single "late 2".
    EXPECT_EQ(log, (std::vector<std::string>{"first 2", "late 2"}));

    log.clear();
    event.clear();
    event(3);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(event.empty());
}

TEST(UiEvent, ListenerRemovingItselfDuringTheCall) {
    UiEvent<> event;
    int calls = 0;
    ListenerId self = 0;
    self = event.add([&] {
        ++calls;
        event.remove(self);
    });
    event();
    event();
    EXPECT_EQ(calls, 1);
}

}  // namespace
