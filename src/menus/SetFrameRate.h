#pragma once

// Made with a scene: sets the engine's target frame rate (30 a second; the fixed step keeps its own
// 50), which is what keeps an idle screen from spinning the processor.
class SetFrameRate {
public:
    static constexpr int kTarget = 30;
    explicit SetFrameRate(int target = kTarget);
};
