#pragma once

// Saved-game record "SaveStats"; members in stream order.
struct SaveStats {
    int victory = 0;  // prestige
    int money = 0;    // coins
    int adverts = 0;  // adverts bought
    static constexpr const char* kClassName = "SaveStats";
    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("victory", s.victory);
        f("money", s.money);
        f("adverts", s.adverts);
    }
    bool operator==(const SaveStats&) const = default;
};
