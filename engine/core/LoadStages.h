#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace engine {

/// Where a load spends its time, by stage ("scene parse", "models", "navigation bake", ...), for
/// the load benchmark. A recording is installed on one thread; the stages that run on that
/// thread while it is installed add their time to it, each stage its own time only (the time of
/// a stage inside another goes to the inner one), so the stages add up to the whole. Stages on
/// other threads, or with no recording installed, cost a thread-local read and record nothing.
class LoadStages {
public:
    using Clock = std::chrono::steady_clock;

    struct Stage {
        std::string name;
        double ms = 0;
    };

    /// Installs a recording on the calling thread for its lifetime (the one before it comes back
    /// after).
    class Recording {
    public:
        explicit Recording(LoadStages& stages);
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        LoadStages* previous_;
    };

    /// Times a stage on the calling thread's recording, if there is one. `name` must outlive
    /// the scope (a string literal).
    class Scope {
    public:
        explicit Scope(const char* name);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadStages* stages_;
    };

    /// Stages in the order they first ran, with their own time in milliseconds.
    const std::vector<Stage>& stages() const { return stages_; }
    /// The time of a stage by name, 0 when it never ran.
    double ms(const std::string& name) const;

private:
    void enter(const char* name);
    void leave();
    void charge(Clock::time_point now);

    std::vector<Stage> stages_;
    std::vector<size_t> open_;  // indices into stages_, innermost last
    Clock::time_point since_{};
};

}  // namespace engine
