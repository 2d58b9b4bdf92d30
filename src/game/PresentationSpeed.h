#pragma once

// How fast the table shows what happens. At Normal, rule steps wait for the glides, lifts, drops,
// pauses and reshuffles a player watches; at Instant (headless tables, simulations, rule tests)
// each of them completes at once, in the same order of events.
enum class PresentationSpeed { Normal, Instant };

class Presentation {
public:
    // The current table's speed (one table per thread).
    static inline thread_local PresentationSpeed speed = PresentationSpeed::Normal;
    static bool Instant() { return speed == PresentationSpeed::Instant; }
};
