#pragma once

// Saved-game record "SaveInk"; members in stream order.
struct SaveInk {
    int ink = 0;      // ink bottles held
    int remover = 0;  // ink removers held
    static constexpr const char* kClassName = "SaveInk";
    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("ink", s.ink);
        f("remover", s.remover);
    }
    bool operator==(const SaveInk&) const = default;
};
