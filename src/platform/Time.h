#pragma once
#include <cstdint>

namespace vm {

// Frame and fixed-step clocks. During a fixed step, deltaTime is the fixed step time and time is
// the fixed clock, so code that runs in either place measures the same way.
struct Time {
    static inline double time = 0;            // seconds since start (fixed clock during fixed steps)
    static inline double deltaTime = 0;       // this frame's time (fixed step time during fixed steps)
    static inline double fixedDeltaTime = 0.02;  // 50 fixed steps per second
    static inline double fixedTime = 0;
    static inline double frameTime = 0;       // frame clock, unaffected by fixed steps
    static inline double unscaledDeltaTime = 0;
    static inline int64_t frameCount = 0;
    static inline int64_t fixedStepCount = 0;
    static inline bool inFixedStep = false;
};

}  // namespace vm
