/*
 * Groups turn history and likes as two lists that may each be null; Fields passes them to a
 * visitor in stream order, and equality tells a null list from an empty one.
 */
#pragma once
#include <optional>
#include <vector>

#include "persistence/PreviousTurn.h"
#include "persistence/WordLicked.h"

// Saved-game record "ReplayMaster+ReplaySave"; members in stream order.
struct ReplaySave {
    std::optional<std::vector<PreviousTurn>> turns;  // oldest first
    std::optional<std::vector<WordLicked>> likes;
    static constexpr const char* kClassName = "ReplayMaster+ReplaySave";
    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("turns", s.turns);
        f("likes", s.likes);
    }
    bool operator==(const ReplaySave&) const = default;
};
