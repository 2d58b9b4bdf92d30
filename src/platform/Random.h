#pragma once
#include <array>
#include <cstdint>

namespace vm {

// The seedable generator, one per thread: the table running on a thread owns its generator
// (xorshift128, so sequences do not depend on the standard library). Same seed, same sequence.
class Random {
public:
    using State = std::array<uint32_t, 4>;

    static void InitState(int seed);
    // Seeds from the system's entropy source. The game does this once when it starts, so that
    // new games differ from one session to the next; tests seed with InitState instead.
    static void Randomize();
    // Integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max] (both ends included).
    static float Range(float min, float max);
    // Uniform in [0, 1].
    static float value();

    static State GetState();
    static void SetState(const State& state);

private:
    static uint32_t Next();
};

}  // namespace vm
