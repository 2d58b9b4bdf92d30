/*
 * Produces pseudo-random numbers with a four-word xorshift generator whose state is separate on
 * each thread. InitState gives a repeatable sequence, Randomize an unpredictable start, and
 * GetState with SetState resumes a sequence where it stood.
 */
#include "platform/Random.h"

#include <random>

namespace vm {
namespace {
// One generator per thread: the table running on it owns it.
thread_local Random::State state = {123456789u, 362436069u, 521288629u, 88675123u};
}

void Random::InitState(int seed) {
    // Spread the seed over the four words (the same mixing a linear congruential stepper gives).
    uint32_t s = static_cast<uint32_t>(seed);
    state[0] = s;
    state[1] = state[0] * 1812433253u + 1u;
    state[2] = state[1] * 1812433253u + 1u;
    state[3] = state[2] * 1812433253u + 1u;
    if ((state[0] | state[1] | state[2] | state[3]) == 0) state[3] = 1;
}

void Random::Randomize() {
    std::random_device device;
    State s{device(), device(), device(), device()};
    SetState(s);
}

uint32_t Random::Next() {
    uint32_t t = state[0] ^ (state[0] << 11);
    state[0] = state[1];
    state[1] = state[2];
    state[2] = state[3];
    state[3] = state[3] ^ (state[3] >> 19) ^ t ^ (t >> 8);
    return state[3];
}

int Random::Range(int min, int max) {
    // An empty range draws nothing, so the sequence does not advance.
    if (max <= min) return min;
    // Max is excluded: Range(3, 7) has span 4 and gives 3 to 6. The 64-bit sums keep a span wider
    // than int from overflowing.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

// Uses the low 23 bits; both 0 and 1 can come up.
float Random::value() { return static_cast<float>(Next() & 0x7FFFFF) / static_cast<float>(0x7FFFFF); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Random::State Random::GetState() { return state; }
void Random::SetState(const State& s) {
    state = s;
    // From four zero words Next would return 0 forever.
    if ((state[0] | state[1] | state[2] | state[3]) == 0) state[3] = 1;
}

}  // namespace vm
