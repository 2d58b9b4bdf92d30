// The browser's loop: the page's animation callback calls a frame, at most at the target rate
// (a 120 Hz screen still gets 60 frames a second). A blocking loop would freeze the tab.
#include <emscripten.h>

#include "platform/Engine.h"

namespace vm {
namespace {
struct Loop {
    Engine* engine = nullptr;
    double lastFrame = 0;  // ms, the page's clock
};

void Tick(void* arg) {
    auto& loop = *static_cast<Loop*>(arg);
    Engine& engine = *loop.engine;
    const double now = emscripten_get_now();
    if (engine.targetFrameRate > 0 && loop.lastFrame > 0) {
        // Half a millisecond of slack: animation callbacks at exactly the cap jitter around it.
        const double period = 1000.0 / engine.targetFrameRate;
        if (now - loop.lastFrame < period - 0.5) return;
    }
    const double dt = loop.lastFrame > 0 ? (now - loop.lastFrame) / 1000.0 : 1.0 / 60;
    loop.lastFrame = now;
    if (engine.pollEvents) engine.pollEvents();
    if (!engine.QuitRequested()) engine.Frame(dt > 0.25 ? 0.25 : dt);
    // The frame's own time, for the page's figures (tests/web/bench.js): the last few thousand.
    EM_ASM({
        const times = Module.vmFrameMs || (Module.vmFrameMs = []);
        times.push($0);
        if (times.length > 4096) times.splice(0, times.length - 4096);
    }, emscripten_get_now() - now);
    if (engine.QuitRequested()) {
        emscripten_cancel_main_loop();
        // A page cannot close itself; it says that the game has ended instead.
        EM_ASM(if (Module.onQuit) Module.onQuit(););
    }
}
}  // namespace

void Engine::Run() {
    static Loop loop;
    loop.engine = this;
    // Returns at once: the page calls Tick from now on. (Simulating an endless loop would unwind
    // main by an exception, which runs its destructors: the window would close.)
    emscripten_set_main_loop_arg(Tick, &loop, 0, 0);
}

}  // namespace vm
