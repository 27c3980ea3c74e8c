#include "engine/routine/InvokeQueue.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

void InvokeQueue::add(Component& target, const Operation& op, float delay, float repeatRate) {
    heap_.push_back({world_.time().time() + std::max(0.0f, delay), seq_++,
                     world_.time().frameCount(), &target, &op, repeatRate, false});
    std::push_heap(heap_.begin(), heap_.end(), Later{});
    ++target.pendingInvokes_;
}

bool InvokeQueue::matches(const Entry& e, const Component& target, std::string_view name) {
    return !e.dead && e.target == &target && (name.empty() || e.op->name == name);
}

void InvokeQueue::cancel(const Component& target, std::string_view name) {
    for (Entry& e : heap_)
        if (matches(e, target, name)) {
            e.dead = true;
            --e.target->pendingInvokes_;
            ++dead_;
        }
}

bool InvokeQueue::pending(const Component& target, std::string_view name) const {
    return std::any_of(heap_.begin(), heap_.end(),
                       [&](const Entry& e) { return matches(e, target, name); });
}

void InvokeQueue::runDue() {
    if (dead_ > 32 && dead_ * 2 > heap_.size()) {
        std::erase_if(heap_, [](const Entry& e) { return e.dead; });
        std::make_heap(heap_.begin(), heap_.end(), Later{});
        dead_ = 0;
    }
    const double now = world_.time().time();
    const uint64_t frame = world_.time().frameCount();
    while (!heap_.empty()) {
        const Entry& top = heap_.front();
        if (top.time > now || top.frame >= frame) break;
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        Entry e = heap_.back();
        heap_.pop_back();
        if (e.dead) {
            --dead_;
            continue;
        }
        if (e.repeat > 0) {
            // Re-queued before the call so a cancel inside the call also cancels the repeat.
            // Never behind the clock: a repeat faster than the frames runs once a frame, and
            // a due time left in the past would keep it at the top, ahead of every other call.
            const double next = std::max(e.time + e.repeat, now);
            heap_.push_back({next, seq_++, frame, e.target, e.op, e.repeat, false});
            std::push_heap(heap_.begin(), heap_.end(), Later{});
        } else {
            --e.target->pendingInvokes_;
        }
        world_.ensureStarted(*e.target);
        e.op->call(*e.target, {});
    }
}

}  // namespace engine
