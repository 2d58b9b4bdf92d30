#pragma once
#include <optional>
#include <string>

#include "persistence/SaveCardPositions.h"

// Saved-game record "SaveCard"; members in stream order.
struct SaveCard {
    std::optional<std::string> ID;  // catalogue identifier, e.g. "B0"
    int ownerID = 0;                // owning seat's ID; 0 when nobody owns it
    SaveCardPositions pos = SaveCardPositions::Deck;
    bool sac = false;  // always written false, never read
    static constexpr const char* kClassName = "SaveCard";
    static constexpr bool kWrittenOncePerValue = true;  // a deck's equal cards are one record in the stream
    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("ID", s.ID);
        f("ownerID", s.ownerID);
        f("pos", s.pos);
        f("sac", s.sac);
    }
    bool operator==(const SaveCard&) const = default;
};
