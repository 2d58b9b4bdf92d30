#pragma once
#include <cstdint>

namespace vm {

// Frame and fixed-step clocks. During a fixed step, deltaTime is the fixed step time and time is
// the fixed clock, so code that runs in either place measures the same way.
struct Time {
    static inline thread_local double time = 0;            // seconds since start (fixed clock during fixed steps)
    static inline thread_local double deltaTime = 0;       // this frame's time (fixed step time during fixed steps)
    static inline thread_local double fixedDeltaTime = 0.02;  // 50 fixed steps per second
    static inline thread_local double fixedTime = 0;
    static inline thread_local double frameTime = 0;       // frame clock, unaffected by fixed steps
    static inline thread_local double unscaledDeltaTime = 0;
    static inline thread_local int64_t frameCount = 0;
    static inline thread_local int64_t fixedStepCount = 0;
    static inline thread_local bool inFixedStep = false;
};

}  // namespace vm
