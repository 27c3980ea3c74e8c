#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class World;

/// Owns the queues of suspended routines: timed waits (a heap keyed by scaled time), next-frame
/// and end-of-frame waits. All calls happen on the main thread.
class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : world_(world) {}
    ~RoutineScheduler();

    /// Starts `routine` for `owner`: runs its body at once up to its first suspension.
    RoutineHandle start(Component& owner, Routine routine, std::string name);
    /// Stops a routine: its frame is destroyed now, or as soon as it suspends when it is running.
    void stop(const std::shared_ptr<RoutineState>& state);

    void queueTimed(RoutineState& s, float seconds);
    void queueNextFrame(RoutineState& s);
    void queueEndOfFrame(RoutineState& s);

    /// Step 4 of the frame: timed waits that are due, then next-frame waits.
    void resumeDue();
    /// Step 7 of the frame.
    void resumeEndOfFrame();

private:
    struct Entry {
        double time;
        uint64_t seq;
        uint64_t frame;
        uint32_t ticket;
        std::shared_ptr<RoutineState> state;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.time != b.time ? a.time > b.time : a.seq > b.seq;
        }
    };
    void resume(const std::shared_ptr<RoutineState>& s);
    void finish(const std::shared_ptr<RoutineState>& s, bool completed);
    void push(std::vector<Entry>& list, RoutineState& s, double time);

    World& world_;
    std::vector<Entry> timed_;
    std::vector<Entry> nextFrame_;
    std::vector<Entry> endOfFrame_;
    std::vector<Entry> scratch_;
    uint64_t seq_ = 0;
};

}  // namespace engine
