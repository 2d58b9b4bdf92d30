/*
 * Records one like as a directed pair of player IDs, so swapping two different IDs gives a record
 * that compares unequal.
 */
#pragma once

// Saved-game record "ReplayMaster+WordLicked"; members in stream order.
struct WordLicked {
    int likedPlayerID = 0;
    int likerPlayerID = 0;
    static constexpr const char* kClassName = "ReplayMaster+WordLicked";
    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("likedPlayerID", s.likedPlayerID);
        f("likerPlayerID", s.likerPlayerID);
    }
    bool operator==(const WordLicked&) const = default;
};
