#pragma once

// Saved-game record "SaveRules"; members in stream order.
struct SaveRules {
    int victoryCount = 0;  // prestige target; 2147483647: no target
    bool advertsDisabled = false;
    bool literaryDisabled = false;
    bool hardCore = false;
    bool highScore = false;  // round-limit game
    static constexpr const char* kClassName = "SaveRules";
    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("victoryCount", s.victoryCount);
        f("advertsDisabled", s.advertsDisabled);
        f("literaryDisabled", s.literaryDisabled);
        f("hardCore", s.hardCore);
        f("highScore", s.highScore);
    }
    bool operator==(const SaveRules&) const = default;
};
