/*
 * Runs the per-thread frame loop: behaviours' hooks, coroutine routines, delayed calls and actions
 * posted from elsewhere. Frame drives it in a fixed order: posted actions, fixed steps, Update,
 * waiting routines, delayed calls, LateUpdate, render, end-of-frame work, and last Sweep. A
 * routine runs inside Resume until it waits; Suspend then notes where and why it paused, and
 * ResumeWaiting picks it up once that wait is over. Stopping a routine or unregistering a
 * behaviour only flags or blanks its entry, so lists keep their positions while a pass walks them,
 * and Sweep does the actual removal.
 */
#include "platform/Engine.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace vm {

// A routine awaited by another hands control straight back to its awaiter. A top-level one has no
// continuation, so it marks its task done, and the no-op handle lets h.resume() in Engine::Resume
// return.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) return p.continuation;
    if (p.task) p.task->done = true;
    return std::noop_coroutine();
}

// Rethrows the active exception only to learn its type and text. It is swallowed here, so one
// failing routine does not unwind through the frame loop; the cancelled flag makes Sweep collect
// the task.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Exception("routine failed with an unknown exception");
    }
    if (task) task->cancelled = true;
}

void RoutineTask::Suspend(std::coroutine_handle<> h, WaitKind kind) {
    // The handle may belong to a nested routine, so Resume continues at the innermost pause and
    // not at the top.
    current = h;
    wait = kind;
    suspendedInFrame = Time::frameCount;
}

void WaitSeconds::SuspendUntil(RoutineTask* task, std::coroutine_handle<> h, double seconds) {
    // During fixed steps frameTime has not yet advanced by this frame's dt, so the wait counts
    // from fixedTime instead.
    task->until = (Time::inFixedStep ? Time::fixedTime : Time::frameTime) + seconds;
    task->Suspend(h, WaitKind::Seconds);
}

Behaviour::Behaviour() { Engine::Get().RegisterBehaviour(this); }
Behaviour::~Behaviour() {
    Engine::Get().UnregisterBehaviour(this);
    Engine::Get().StopRoutines(this);
    Engine::Get().CancelInvokes(this);
}

namespace {
// Null means the thread uses the shared static engine in Get.
thread_local Engine* threadEngine = nullptr;
}

Engine& Engine::Get() {
    if (threadEngine) return *threadEngine;
    static Engine engine;
    return engine;
}

bool Engine::OwnThread() { return threadEngine != nullptr; }

EngineThread::EngineThread() : engine_(new Engine()), previous_(threadEngine) {
    threadEngine = engine_.get();
    Time::time = Time::deltaTime = Time::fixedTime = Time::frameTime = Time::unscaledDeltaTime = 0;
    Time::frameCount = Time::fixedStepCount = 0;
    Time::inFixedStep = false;
}

EngineThread::~EngineThread() {
    // Reset comes first, while Get still returns this engine: destroying routine frames can run
    // destructors that call Get to unregister or stop things.
    engine_->Reset();
    threadEngine = previous_;
}

void Engine::RegisterBehaviour(Behaviour* b) {
    b->engineSlot_ = behaviours_.size();
    behaviours_.push_back(b);
}

void Engine::UnregisterBehaviour(Behaviour* b) {
    if (b->engineSlot_ < behaviours_.size() && behaviours_[b->engineSlot_] == b) {
        // The slot is blanked, not erased, so a running ForEachBehaviour keeps its place and the
        // other behaviours' engineSlot_ values stay right.
        behaviours_[b->engineSlot_] = nullptr;
        behavioursDirty_ = true;
        return;
    }
    // Registered with another engine (a thread's own) or already gone.
    for (auto& slot : behaviours_)
        if (slot == b) {
            slot = nullptr;
            behavioursDirty_ = true;
        }
}

template <class F>
void Engine::ForEachBehaviour(F f) {
    // Behaviours created during the pass wait for the next one.
    size_t n = behaviours_.size();
    // Walks by index because a hook may create behaviours and make the vector reallocate.
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->enabled) f(b);
    }
}

uint64_t Engine::StartRoutine(Routine routine, const void* owner) {
    auto task = std::make_unique<RoutineTask>();
    task->id = ++nextId_;
    task->owner = owner;
    task->sceneToken = currentToken;
    task->top = routine.Release();
    if (!task->top) return 0;
    task->top.promise().task = task.get();
    task->current = task->top;
    RoutineTask* raw = task.get();
    uint64_t id = raw->id;
    // Stored before its first run, so that code in the routine can already be found by IsRunning
    // or StopRoutine. The raw pointer stays good when tasks_ grows, as only the unique_ptrs move.
    tasks_.push_back(std::move(task));
    Resume(*raw);  // runs to its first wait, as a started routine does
    return id;
}

void Engine::Resume(RoutineTask& task) {
    if (task.done || task.cancelled) return;
    auto h = task.current;
    task.wait = WaitKind::None;
    task.current = {};
    h.resume();
    // Suspend sets `wait` whenever the routine pauses through it, so None still standing here
    // means there is nothing left to resume.
    if (task.wait == WaitKind::None && !task.cancelled) task.done = true;
}

// Only sets a flag, so a routine may stop itself: it runs on to its next wait, and its frame is
// destroyed later in Sweep.
void Engine::StopRoutine(uint64_t id) {
    for (auto& t : tasks_)
        if (t && t->id == id) t->cancelled = true;
}

void Engine::StopRoutines(const void* owner) {
    // Null marks work without an owner; matching it would stop every ownerless routine at once.
    if (!owner) return;
    for (auto& t : tasks_)
        if (t && t->owner == owner) t->cancelled = true;
}

bool Engine::IsRunning(uint64_t id) const {
    for (const auto& t : tasks_)
        if (t && t->id == id) return !t->done && !t->cancelled;
    return false;
}

size_t Engine::RoutineCount() const {
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(),
                                             [](const auto& t) { return t && !t->done && !t->cancelled; }));
}

uint64_t Engine::Invoke(double delay, std::function<void()> fn, const void* owner) {
    uint64_t id = ++nextId_;
    delayed_.push_back({id, Time::frameTime + delay, std::move(fn), owner, currentToken});
    return id;
}

void Engine::CancelInvoke(uint64_t id) {
    std::erase_if(delayed_, [&](const Delayed& d) { return d.id == id; });
}

void Engine::CancelInvokes(const void* owner) {
    if (!owner) return;
    std::erase_if(delayed_, [&](const Delayed& d) { return d.owner == owner; });
}

bool Engine::IsInvoking(const void* owner) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const Delayed& d) { return d.owner == owner; });
}

void Engine::Post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

void Engine::AtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

void Engine::CancelToken(uint64_t token) {
    // Token 0 is never cancelled, so work started while currentToken was 0 outlives any call here.
    if (token == 0) return;
    for (auto& t : tasks_)
        if (t && t->sceneToken == token) t->cancelled = true;
    std::erase_if(delayed_, [&](const Delayed& d) { return d.token == token; });
    tokenCancelled.Invoke(token);
}

void Engine::ResumeWaiting(WaitKind kind) {
    // Only routines already waiting when the pass starts are resumed in it.
    size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask* t = tasks_[i].get();
        if (!t || t->done || t->cancelled) continue;
        bool due = false;
        if (t->wait == kind) {
            // "Next frame" means a later frame than the one the routine paused in.
            due = kind != WaitKind::NextFrame || t->suspendedInFrame < Time::frameCount;
            // The small tolerance keeps rounding in the summed frame times from delaying a wake-up
            // by a whole frame.
            if (kind == WaitKind::Seconds) due = Time::frameTime >= t->until - 1e-9;
            if (kind == WaitKind::Until) due = t->predicate && t->predicate();
        }
        if (due) Resume(*t);
    }
}

// Shrinks the lists, so call it only outside passes over them, which rely on a size taken at their
// start.
void Engine::DestroyFinishedRoutines() { Sweep(); }

void Engine::Sweep() {
    // Destroying a routine's frame may run destructors that start or stop others, so collect first.
    std::vector<std::unique_ptr<RoutineTask>> dead;
    for (auto& t : tasks_)
        if (t && (t->done || t->cancelled)) dead.push_back(std::move(t));
    // The emptied entries go before any frame is destroyed, so destructors that start routines
    // append to a list nobody is walking.
    std::erase_if(tasks_, [](const auto& t) { return !t; });
    for (auto& t : dead)
        if (t->top) t->top.destroy();
    if (behavioursDirty_) {
        size_t kept = 0;
        for (Behaviour* b : behaviours_)
            if (b) {
                // Closes gaps in order and renumbers: from [A, null, C], C moves from slot 2 to
                // slot 1.
                b->engineSlot_ = kept;
                behaviours_[kept++] = b;
            }
        behaviours_.resize(kept);
        behavioursDirty_ = false;
    }
}

void Engine::Frame(double dt) {
    // The upper bound also limits how many fixed steps one long frame can trigger.
    dt = std::clamp(dt, 0.0, maximumDeltaTime);
    if (!OwnThread()) Log::DeliverPending();
    {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(postMutex_);
            // Swapped out so the actions run without the lock; one that calls Post does not
            // deadlock, and its action waits for the next frame.
            batch.swap(posted_);
        }
        for (auto& fn : batch) fn();
    }
    ++Time::frameCount;
    Input::BeginFrame();
    frameStarted.Invoke();

    Time::unscaledDeltaTime = dt;
    accumulator_ += dt;
    // Time left over carries into the next frame. With a step of 0.02, a dt of 0.05 runs two steps
    // and leaves 0.01.
    while (accumulator_ + 1e-9 >= Time::fixedDeltaTime) {
        accumulator_ -= Time::fixedDeltaTime;
        Time::inFixedStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        Time::time = Time::fixedTime;
        ++Time::fixedStepCount;
        ForEachBehaviour([](Behaviour* b) { b->FixedUpdate(); });
        ResumeWaiting(WaitKind::NextFixedStep);
        Time::inFixedStep = false;
    }

    Time::frameTime += dt;
    Time::time = Time::frameTime;
    Time::deltaTime = dt;

    ForEachBehaviour([](Behaviour* b) { b->Update(); });
    ResumeWaiting(WaitKind::NextFrame);
    ResumeWaiting(WaitKind::Seconds);
    ResumeWaiting(WaitKind::Until);
    {
        // Due calls are moved out before any runs, because a call may itself use Invoke or
        // CancelInvoke and change delayed_. One added here waits for a later frame, even with zero
        // delay.
        std::vector<Delayed> due;
        for (auto it = delayed_.begin(); it != delayed_.end();) {
            if (it->due <= Time::frameTime + 1e-9) {
                due.push_back(std::move(*it));
                it = delayed_.erase(it);
            } else {
                ++it;
            }
        }
        // Stable, so calls due at the same time run in the order they were requested.
        std::stable_sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) { return a.due < b.due; });
        for (auto& d : due) d.fn();
    }
    ForEachBehaviour([](Behaviour* b) { b->LateUpdate(); });
    if (render) render();
    ResumeWaiting(WaitKind::EndOfFrame);

    // Repeats until empty, so actions added by these actions still run this frame; one that always
    // adds itself again would never let the frame end.
    while (!endOfFrame_.empty()) {
        auto batch = std::move(endOfFrame_);
        endOfFrame_.clear();
        for (auto& fn : batch) fn();
    }
    Sweep();
}

void Engine::Step(int frames, double frameTime) {
    for (int i = 0; i < frames; ++i) Frame(frameTime);
}

// The condition is tested before each frame and once after the last, so maxFrames of 3 allows up
// to four tests.
bool Engine::StepUntil(const std::function<bool()>& pred, int maxFrames, double frameTime) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Frame(frameTime);
    }
    return pred();
}

void Engine::Reset() {
    for (auto& t : tasks_)
        if (t) t->cancelled = true;
    // Swept before the queues are cleared, so whatever the destroyed routines' destructors add to
    // them is dropped too. Behaviours stay registered, and nextId_ runs on so old ids never match
    // new work.
    Sweep();
    delayed_.clear();
    endOfFrame_.clear();
    {
        std::lock_guard lock(postMutex_);
        posted_.clear();
    }
    accumulator_ = 0;
    quit_ = false;
}

}  // namespace vm
