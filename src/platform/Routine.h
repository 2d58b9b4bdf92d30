#pragma once
#include <coroutine>
#include <exception>
#include <cstdint>
#include <functional>
#include <utility>

namespace vm {

class RoutineTask;

// A resumable routine: a C++20 coroutine returning Routine, started with Engine::StartRoutine.
// Inside, `co_await NextFrame{}`, `NextFixedStep{}`, `EndOfFrame{}`, `WaitSeconds{t}`,
// `WaitUntil{pred}` or another Routine (which runs to its end first). Write routines as functions
// or member functions: a capturing lambda is destroyed before its routine resumes.
class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it inside the current one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        handle_.promise().task = parent.promise().task;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

enum class WaitKind { None, NextFrame, NextFixedStep, EndOfFrame, Seconds, Until };

// Scheduling record of one started routine (owned by the engine).
class RoutineTask {
public:
    uint64_t id = 0;
    const void* owner = nullptr;
    uint64_t sceneToken = 0;
    Routine::Handle top;
    std::coroutine_handle<> current;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> predicate;
    bool done = false;
    bool cancelled = false;
    int64_t suspendedInFrame = 0;

    void Suspend(std::coroutine_handle<> h, WaitKind kind);
};

template <WaitKind K>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        h.promise().task->Suspend(h, K);
    }
    void await_resume() const noexcept {}
};
using NextFrame = SimpleWait<WaitKind::NextFrame>;
using NextFixedStep = SimpleWait<WaitKind::NextFixedStep>;
using EndOfFrame = SimpleWait<WaitKind::EndOfFrame>;

// Waits on the clock of the place it resumes in: frame time for frame waits.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        SuspendUntil(h.promise().task, h, seconds);
    }
    void await_resume() const noexcept {}
    static void SuspendUntil(RoutineTask* task, std::coroutine_handle<> h, double seconds);
};

// Resumes on the first frame on which pred() is true (checked once per frame).
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        h.promise().task->predicate = std::move(pred);
        h.promise().task->Suspend(h, WaitKind::Until);
    }
    void await_resume() const noexcept {}
};

}  // namespace vm
