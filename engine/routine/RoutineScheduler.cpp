/*
 * Runs coroutines tied to an owning component. start() registers a routine with its owner and runs
 * its body; the queue functions park it when it suspends, and resumeDue() and resumeEndOfFrame()
 * hand parked routines back to resume(). A routine that ends or is stopped goes through finish(),
 * which frees its frame. Queue entries are not removed at that point: they are skipped later, when
 * their ticket or the finished flag shows they are stale.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    // Frames still suspended here belong to components already destroyed by the world.
    for (auto* list : {&timed_, &nextFrame_, &endOfFrame_})
        for (Entry& e : *list)
            if (e.state && !e.state->finished && e.state->handle) {
                // Marked first, so a stop() called from a destructor inside the frame returns at
                // once.
                e.state->finished = true;
                e.state->handle.destroy();
                e.state->handle = {};
            }
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine, std::string name) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->owner = &owner;
    s->name = std::move(name);
    h.promise().state = s.get();
    // Registered before the first run, because a body that never suspends reaches finish() inside
    // resume() and is taken off this list there.
    owner.routines_.push_back(s);
    resume(s);
    return RoutineHandle(s);
}

void RoutineScheduler::stop(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->finished) return;
    if (s->running) {
        // A frame cannot be destroyed while its own code runs, so resume() acts on this flag once
        // control is back.
        s->stopRequested = true;
        return;
    }
    finish(s, false);
}

void RoutineScheduler::resume(const std::shared_ptr<RoutineState>& s) {
    if (s->finished) return;
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->handle.done())
        finish(s, !s->stopRequested);
    else if (s->stopRequested)
        finish(s, false);
}

void RoutineScheduler::finish(const std::shared_ptr<RoutineState>& s, bool completed) {
    s->finished = true;
    s->handle.destroy();
    s->handle = {};
    auto& list = s->owner->routines_;
    auto it = std::find(list.begin(), list.end(), s);
    if (it != list.end()) list.erase(it);
    auto waiters = std::move(s->waiters);
    s->waiters.clear();
    if (!completed) return;
    for (auto& w : waiters)
        resume(w);
}

void RoutineScheduler::push(std::vector<Entry>& list, RoutineState& s, double time) {
    // A new ticket voids earlier entries of this routine: one queued with ticket 4 is skipped once
    // the routine is queued again with 5.
    ++s.ticket;
    list.push_back({time, seq_++, world_.time().frameCount(), s.ticket, s.shared_from_this()});
}

void RoutineScheduler::queueTimed(RoutineState& s, float seconds) {
    push(timed_, s, world_.time().time() + std::max(0.0f, seconds));
    std::push_heap(timed_.begin(), timed_.end(), Later{});
}

void RoutineScheduler::queueNextFrame(RoutineState& s) {
    push(nextFrame_, s, 0);
}

void RoutineScheduler::queueEndOfFrame(RoutineState& s) {
    push(endOfFrame_, s, 0);
}

void RoutineScheduler::resumeDue() {
    const double now = world_.time().time();
    const uint64_t frame = world_.time().frameCount();
    // Entries queued this frame wait for the next one, even when their time has come.
    while (!timed_.empty()) {
        const Entry& top = timed_.front();
        if (top.time > now || top.frame >= frame) break;
        std::pop_heap(timed_.begin(), timed_.end(), Later{});
        // Taken out before resuming, since the routine may queue itself again and reallocate
        // timed_.
        Entry e = std::move(timed_.back());
        timed_.pop_back();
        if (e.ticket == e.state->ticket && !e.state->finished) resume(e.state);
    }
    if (nextFrame_.empty()) return;
    scratch_.swap(nextFrame_);
    for (Entry& e : scratch_) {
        if (e.frame >= frame)
            nextFrame_.push_back(std::move(e));
        else if (e.ticket == e.state->ticket && !e.state->finished)
            resume(e.state);
    }
    scratch_.clear();
}

void RoutineScheduler::resumeEndOfFrame() {
    if (endOfFrame_.empty()) return;
    // Routines resumed here may wait for the end of a frame again; they join the emptied queue and
    // run at the next call, so the loop ends.
    scratch_.swap(endOfFrame_);
    for (Entry& e : scratch_)
        if (e.ticket == e.state->ticket && !e.state->finished) resume(e.state);
    scratch_.clear();
}

}  // namespace engine
