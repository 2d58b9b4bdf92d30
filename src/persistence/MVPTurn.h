#pragma once
#include <vector>

#include "persistence/AsList.h"
#include "persistence/ReplayCard.h"

// Saved-game record "ReplayMaster+MVPTurn"; members in stream order.
struct MVPTurn {
    int player = 0;
    int money = 0;
    int victory = 0;
    std::vector<ReplayCard> cardList;         // stored as a list
    std::vector<ReplayCard> persistantCards;  // stored as a list
    static constexpr const char* kClassName = "ReplayMaster+MVPTurn";
    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("player", s.player);
        f("money", s.money);
        f("victory", s.victory);
        f("cardList", s.cardList, AsList{});
        f("persistantCards", s.persistantCards, AsList{});
    }
    bool operator==(const MVPTurn&) const = default;
};
