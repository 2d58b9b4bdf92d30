/*
 * Drives the engine frame by frame with chosen frame times and checks what runs when: behaviours,
 * routines, delayed calls and work posted from other threads. The tests share the one engine
 * behind Engine::Get(), which the fixture resets before and after each of them. Most of them
 * record events in a local list or counter, advance with Frame or Step and compare the record. Two
 * tests cover the callback types Once and CallbackList, which need no frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/CallbackList.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

using namespace vm;

namespace {
// Constructing one is enough to receive the frame calls; the tests do not register it anywhere. It
// writes into the caller's vector, which has to outlive it.
struct Recorder : Behaviour {
    std::vector<std::string>& out;
    explicit Recorder(std::vector<std::string>& o) : out(o) {}
    void FixedUpdate() override { out.push_back("fixed"); }
    void Update() override { out.push_back("update"); }
    void LateUpdate() override { out.push_back("late"); }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override { Engine::Get().Reset(); }
};
}  // namespace

TEST_F(EngineTest, FrameOrderIsFixedThenUpdateThenRoutinesThenLateThenEndOfFrame) {
    std::vector<std::string> order;
    Recorder r(order);
    // The vector goes in as a parameter, not a capture: the routine's frame keeps the reference,
    // while the lambda object is gone once this statement ends.
    Engine::Get().StartRoutine([](std::vector<std::string>& o) -> Routine {
        co_await NextFrame{};
        o.push_back("routine");
        co_await EndOfFrame{};
        o.push_back("endOfFrame");
    }(order));
    Engine::Get().Invoke(0, [&] { order.push_back("invoke"); });
    // Drops whatever was recorded during setup, so the list below is the work of exactly one
    // frame. The 0.02 s of that frame give one fixed step.
    order.clear();
    Engine::Get().Frame(0.02);
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "update", "routine", "invoke", "late", "endOfFrame"}));
}

TEST_F(EngineTest, FixedStepsAccumulateFromUnevenFrameTimes) {
    struct Counter : Behaviour {
        int n = 0;
        void FixedUpdate() override { ++n; }
    } c;
    struct Case {
        double dt;
        // The running total since the start of the test, not the steps of this frame alone.
        int expectedTotal;
    };
    // 50 steps per second: 0.02 s each; remainders carry over to later frames.
    const Case cases[] = {{0.01, 0}, {0.015, 1}, {0.05, 3}, {0.005, 4}, {0.0, 4}, {0.1, 9}};
    // Traced in seconds: 0.01 gives no step; 0.025 gives one and leaves 0.005; 0.055 gives two and
    // leaves 0.015; 0.02 gives one and leaves nothing; an empty frame gives none; 0.1 gives five.
    // The totals are 0, 1, 3, 4, 4 and 9.
    for (const auto& k : cases) {
        Engine::Get().Frame(k.dt);
        EXPECT_EQ(c.n, k.expectedTotal) << "after a frame of " << k.dt;
    }
    // A stalled frame is cut to a third of a second, so steps cannot pile up without end.
    int before = c.n;
    // A third of a second holds 16 whole steps of 0.02 s, and a carried remainder can add one
    // more, hence the limit of 17.
    Engine::Get().Frame(10.0);
    EXPECT_LE(c.n - before, 17);
}

// Coroutines are free functions: a capturing lambda would die before its routine resumes.
Routine SubRoutine(std::vector<std::string>& l) {
    l.push_back("sub start");
    co_await NextFrame{};
    l.push_back("sub end");
}

Routine WaitingRoutine(std::vector<std::string>& l) {
    l.push_back("start");
    co_await NextFixedStep{};
    l.push_back(Time::inFixedStep ? "in fixed" : "not fixed");
    // Awaiting another routine starts it at once and resumes this one when it ends, so "sub start"
    // follows in the same fixed step and "after sub" comes in the frame that ends the inner
    // routine.
    co_await SubRoutine(l);
    l.push_back("after sub");
    co_await WaitSeconds{0.5};
    l.push_back("after wait");
}

TEST_F(EngineTest, RoutineWaitsResumeAtTheRightPlaces) {
    std::vector<std::string> log;
    Engine::Get().StartRoutine(WaitingRoutine(log));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));  // runs to its first wait at once
    Engine::Get().Frame(0.02);
    // The inner NextFrame was reached during this frame's fixed step, yet it waits for the
    // following frame instead of resuming later in this one.
    EXPECT_EQ(log.back(), "sub start");
    Engine::Get().Frame(0.02);
    EXPECT_EQ(log.back(), "after sub");
    Engine::Get().Step(20, 0.02);  // 0.4 s
    EXPECT_EQ(log.back(), "after sub");
    // Six more frames bring the wait to 0.52 s, past the 0.5 s asked for.
    Engine::Get().Step(6, 0.02);
    EXPECT_EQ(log.back(), "after wait");
    EXPECT_EQ(log[1], "in fixed");
    EXPECT_EQ(Engine::Get().RoutineCount(), 0u);
}

TEST_F(EngineTest, StoppedRoutinesNeverResumeAndOwnersCancelTheirWork) {
    int resumed = 0, called = 0;
    // Only the address of this variable matters: it is the key under which the routine and the
    // delayed call are stopped.
    int owner = 0;
    auto loop = [](int& n) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++n;
        }
    };
    uint64_t id = Engine::Get().StartRoutine(loop(resumed), &owner);
    Engine::Get().Invoke(0.1, [&] { ++called; }, &owner);
    Engine::Get().Step(2);
    EXPECT_EQ(resumed, 2);
    EXPECT_TRUE(Engine::Get().IsRunning(id));
    EXPECT_TRUE(Engine::Get().IsInvoking(&owner));
    // Routines and delayed calls are cancelled separately, so an owner that goes away has to do
    // both.
    Engine::Get().StopRoutines(&owner);
    Engine::Get().CancelInvokes(&owner);
    Engine::Get().Step(20);
    EXPECT_EQ(resumed, 2);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(Engine::Get().IsRunning(id));
}

TEST_F(EngineTest, DelayedCallsRunOnceInDueOrder) {
    std::vector<int> got;
    Engine::Get().Invoke(0.3, [&] { got.push_back(3); });
    Engine::Get().Invoke(0.1, [&] { got.push_back(1); });
    Engine::Get().Invoke(0.2, [&] { got.push_back(2); });
    // Five steps reach 0.25 s, so the calls due at 0.1 and 0.2 have run and the one at 0.3 has
    // not, although it was queued first.
    Engine::Get().Step(5, 0.05);
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
    Engine::Get().Step(20, 0.05);
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
}

TEST_F(EngineTest, CompletionCallbackRunsExactlyOnce) {
    int n = 0;
    Once<> done([&] { ++n; });
    done();
    done();
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(done);
    // Firing from inside itself does not run it twice either.
    Once<int> again;
    // Assigned after its declaration so that the lambda can refer to the object that holds it. The
    // inner call does nothing: n goes from 1 to 6, not to 106.
    again = Once<int>([&](int v) {
        n += v;
        again(100);
    });
    again(5);
    EXPECT_EQ(n, 6);
}

TEST_F(EngineTest, CallbackListRemovesTheSameActionAndToleratesChangesDuringInvoke) {
    CallbackList<int> ev;
    int a = 0, b = 0;
    struct T {} target;
    ev.Add([&](int v) { a += v; }, &target, "OnA");
    // The target and name together identify an action. Had this one been added as well, a would be
    // 101 after the first Invoke.
    ev.AddOnce([&](int v) { a += v * 100; }, &target, "OnA");  // same action: not added twice
    // Has no target or name, so it can only be removed by the id returned here. It removes OnA
    // while the list is being run, after OnA has had its turn, which is why a stays at 1 in the
    // second round.
    uint64_t idB = ev.Add([&](int v) {
        b += v;
        ev.Remove(&target, "OnA");
    });
    ev.Invoke(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    ev.Invoke(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    ev.RemoveId(idB);
    EXPECT_TRUE(ev.Empty());
}

TEST_F(EngineTest, PostedWorkAndLogMessagesFromOtherThreadsArriveOnTheMainThread) {
    LogCapture cap;
    std::thread::id seen;
    std::thread worker([&] {
        Engine::Get().Post([&] { seen = std::this_thread::get_id(); });
        Log::Warning("from a worker");
    });
    // Joining first means both items are queued before the checks, and the main thread reads seen
    // without a race. Neither takes effect until the next frame.
    worker.join();
    EXPECT_FALSE(cap.Contains("from a worker"));
    Engine::Get().Frame(0.016);
    EXPECT_EQ(seen, std::this_thread::get_id());
    EXPECT_TRUE(cap.Contains("from a worker"));
}
