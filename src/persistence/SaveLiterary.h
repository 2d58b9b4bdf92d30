/*
 * Holds two integers that Fields passes by reference, so the same template can serve a reader and
 * a writer.
 */
#pragma once

// Saved-game record "SaveLiterary"; members in stream order.
struct SaveLiterary {
    int playerID = 0;
    int pos = 0;
    static constexpr const char* kClassName = "SaveLiterary";
    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("playerID", s.playerID);
        f("pos", s.pos);
    }
    bool operator==(const SaveLiterary&) const = default;
};
