#pragma once
#include <optional>
#include <string>
#include <vector>

#include "persistence/SaveCard.h"

// Saved-game record "SaveDeck"; members in stream order.
struct SaveDeck {
    std::vector<SaveCard> cards;                         // the offer row, in display order
    std::optional<std::vector<std::string>> deckIDs;     // remaining supply; null means empty
    std::optional<std::vector<std::string>> sweptIDs;    // swept, waiting to be shuffled back
    static constexpr const char* kClassName = "SaveDeck";
    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("cards", s.cards);
        f("deckIDs", s.deckIDs);
        f("sweptIDs", s.sweptIDs);
    }
    bool operator==(const SaveDeck&) const = default;
};
