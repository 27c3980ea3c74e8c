/*
 * Implements coroutine frame ownership, error logging and the suspension side of the awaitables.
 * Timed and frame waits queue the routine's state with its world's scheduler, while waiting on
 * another routine adds it to that routine's waiters.
 */
#include "engine/routine/Routine.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// Destroys the frame already held, then empties the source so that the new frame has one owner.
Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the frame loop goes on.
    std::string what = "unknown exception";
    try {
        // Rethrows the exception being handled, to reach its message.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (state && state->owner)
        state->owner->world().log().error("Routine '" + state->name + "' of '" +
                                          state->owner->object().path() + "' threw: " + what);
}

// Needs the promise's state and owner to be set, so a routine must be started before it awaits.
static RoutineScheduler& schedulerOf(Routine::Handle h) {
    return h.promise().state->owner->world().routines();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    schedulerOf(h).queueTimed(*h.promise().state, seconds);
}

void WaitNextFrame::await_suspend(Routine::Handle h) const {
    schedulerOf(h).queueNextFrame(*h.promise().state);
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) const {
    schedulerOf(h).queueEndOfFrame(*h.promise().state);
}

void RoutineHandle::await_suspend(Routine::Handle caller) const {
    RoutineState* s = caller.promise().state;
    // Makes older queue entries for the caller stale, as no new one is queued here.
    ++s->ticket;
    state_->waiters.push_back(s->shared_from_this());
}

}  // namespace engine
