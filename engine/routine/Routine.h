#pragma once
#include <coroutine>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
struct RoutineState;

/// A timed routine: a C++20 coroutine owned by a component and resumed by the world.
/// Create one by calling a member function returning Routine, then hand it to
/// Component::startRoutine, which runs its body at once up to the first co_await.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    /// A routine that was never started is destroyed here.
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

/// State of a started routine, shared by its owner and the scheduler's queues.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::string name;
    /// Bumped on every suspension; queue entries holding an older ticket are stale.
    uint32_t ticket = 0;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    /// Routines suspended in `co_await` of this one.
    std::vector<std::shared_ptr<RoutineState>> waiters;
};

/// Refers to a started routine; stop it with Component::stopRoutine. `co_await handle` inside
/// another routine waits until it finishes (it never resumes if the awaited routine is stopped).
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool valid() const { return state_ != nullptr; }
    bool running() const { return state_ && !state_->finished; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

    bool await_ready() const noexcept { return !running(); }
    void await_suspend(Routine::Handle caller) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

/// Awaitables. Waits count scaled game time and resume at most once a frame.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
