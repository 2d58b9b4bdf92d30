#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/CallbackList.h"
#include "platform/Routine.h"

namespace vm {

class Behaviour;

// The main loop. One frame: hand over messages from other threads; fixed steps (accumulated from
// frame time); Update of every enabled behaviour; routines waiting for the next frame, due delays and
// delayed calls; LateUpdate; render; end-of-frame waits; destruction and scene changes requested
// during the frame. Tests drive the same loop with Step().
class Engine {
public:
    // This thread's engine: its own while an EngineThread lives on it (a table in a thread of its
    // own), otherwise the process's main engine (other threads only Post to it).
    static Engine& Get();
    // Whether the calling thread runs an engine of its own.
    static bool OwnThread();

    // Headless: run `frames` frames of `frameTime` seconds each.
    void Step(int frames = 1, double frameTime = 1.0 / 60.0);
    // Runs until `pred()` is true or `maxFrames` have passed; returns whether pred became true.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 10000, double frameTime = 1.0 / 60.0);
    void Frame(double dt);
    // Real-time loop for the window: frames at the target rate until Quit(). In the browser it
    // returns at once and the page's animation callback runs the frames.
    void Run();
    void Quit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

    int targetFrameRate = 60;
    double maximumDeltaTime = 1.0 / 3.0;  // longer frames are cut so fixed steps cannot pile up

    // Window hooks set by the platform window; absent when headless.
    std::function<void()> pollEvents;
    std::function<void()> render;

    // Routines and delayed calls are tagged with the owner (cancel with StopRoutines/CancelInvoke)
    // and with the active scene, whose unloading cancels them.
    uint64_t StartRoutine(Routine routine, const void* owner = nullptr);
    void StopRoutine(uint64_t id);
    void StopRoutines(const void* owner);
    bool IsRunning(uint64_t id) const;
    size_t RoutineCount() const;

    uint64_t Invoke(double delay, std::function<void()> fn, const void* owner = nullptr);
    void CancelInvoke(uint64_t id);
    void CancelInvokes(const void* owner);
    bool IsInvoking(const void* owner) const;

    // Runs fn on the main thread at the start of the next frame; callable from any thread.
    void Post(std::function<void()> fn);

    // Runs fn at the end of this frame (deferred destruction, scene changes).
    void AtEndOfFrame(std::function<void()> fn);

    // Scene tokens: work tagged with a token is cancelled when the token is cancelled.
    uint64_t currentToken = 0;
    void CancelToken(uint64_t token);
    // Frees the frames of finished and cancelled routines; never call it from inside a routine.
    void DestroyFinishedRoutines();
    CallbackList<uint64_t> tokenCancelled;

    // Raised before every frame's per-frame work, with the platform input already read.
    CallbackList<> frameStarted;

    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);

    // Drops every routine, delayed call and queued task (tests start from a clean engine).
    void Reset();

private:
    friend class EngineThread;
    Engine() = default;
    void ResumeWaiting(WaitKind kind);
    void Resume(RoutineTask& task);
    void Sweep();
    template <class F>
    void ForEachBehaviour(F f);

    std::vector<Behaviour*> behaviours_;
    bool behavioursDirty_ = false;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    struct Delayed {
        uint64_t id;
        double due;
        std::function<void()> fn;
        const void* owner;
        uint64_t token;
    };
    std::vector<Delayed> delayed_;
    std::mutex postMutex_;
    std::deque<std::function<void()>> posted_;
    std::vector<std::function<void()>> endOfFrame_;
    double accumulator_ = 0;
    uint64_t nextId_ = 0;
    bool quit_ = false;
};

// While alive, the calling thread runs an engine of its own: behaviours, routines, scenes, the
// clocks, input and the random generator made on this thread belong to it, and its log messages
// reach this thread's listeners. Two tables run side by side this way, one per thread.
class EngineThread {
public:
    EngineThread();
    ~EngineThread();
    EngineThread(const EngineThread&) = delete;
    EngineThread& operator=(const EngineThread&) = delete;

private:
    std::unique_ptr<Engine> engine_;
    Engine* previous_ = nullptr;
};

}  // namespace vm
