#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Component;
struct Operation;
class World;

/// Delayed calls of named operations, keyed by scaled time. A call survives disabling and
/// deactivation of its component and is dropped when the component is destroyed.
class InvokeQueue {
public:
    explicit InvokeQueue(World& world) : world_(world) {}

    /// Calls `op` on `target` once `delay` scaled seconds have passed (never in this frame),
    /// then every `repeatRate` seconds when it is positive (at most once a frame).
    void add(Component& target, const Operation& op, float delay, float repeatRate = 0);
    /// Cancels the pending calls of `target`, of one operation or (name empty) all of them.
    void cancel(const Component& target, std::string_view name);
    bool pending(const Component& target, std::string_view name) const;
    /// Step 4 of the frame: runs every call that is due.
    void runDue();
    size_t size() const { return heap_.size(); }

private:
    struct Entry {
        double time;
        uint64_t seq;
        uint64_t frame;
        Component* target;
        const Operation* op;
        float repeat;
        bool dead;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.time != b.time ? a.time > b.time : a.seq > b.seq;
        }
    };
    static bool matches(const Entry& e, const Component& target, std::string_view name);

    World& world_;
    std::vector<Entry> heap_;
    uint64_t seq_ = 0;
    size_t dead_ = 0;
};

}  // namespace engine
