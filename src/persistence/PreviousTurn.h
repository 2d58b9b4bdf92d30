#pragma once
#include <string>
#include <vector>

#include "persistence/AsList.h"
#include "persistence/ReplayCard.h"

// Saved-game record "ReplayMaster+PreviousTurn"; members in stream order.
struct PreviousTurn {
    int player = 0;
    int money = 0;
    int victory = 0;
    int ink = 0;
    int remover = 0;
    int inkSold = 0;
    bool sweeped = false;
    bool advertBought = false;
    std::vector<std::string> cardsBaught;        // stored as a list; a null list reads as empty
    std::vector<ReplayCard> cardList;            // stored as a list
    std::vector<ReplayCard> persistantCards;     // stored as a list
    static constexpr const char* kClassName = "ReplayMaster+PreviousTurn";
    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("player", s.player);
        f("money", s.money);
        f("victory", s.victory);
        f("ink", s.ink);
        f("remover", s.remover);
        f("inkSold", s.inkSold);
        f("sweeped", s.sweeped);
        f("advertBought", s.advertBought);
        f("cardsBaught", s.cardsBaught, AsList{});
        f("cardList", s.cardList, AsList{});
        f("persistantCards", s.persistantCards, AsList{});
    }
    bool operator==(const PreviousTurn&) const = default;
};
