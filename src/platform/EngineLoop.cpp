// The real-time loop of the desktop program: frames at the target rate, sleeping in between.
// The browser's loop is in EngineLoop.web.cpp.
#include <chrono>
#include <thread>

#include "platform/Engine.h"

namespace vm {

void Engine::Run() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!quit_) {
        if (pollEvents) pollEvents();
        if (quit_) break;
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        Frame(dt);
        if (targetFrameRate > 0) {
            auto next = now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
            std::this_thread::sleep_until(next);
        }
    }
}

}  // namespace vm
