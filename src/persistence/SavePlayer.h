#pragma once
#include <optional>
#include <string>
#include <vector>

#include "persistence/AIDiff.h"
#include "persistence/MVPTurn.h"
#include "persistence/PlayerPhases.h"
#include "persistence/SaveCard.h"
#include "persistence/SaveInk.h"
#include "persistence/SaveStats.h"

// Saved-game record "SavePlayer"; members in stream order.
struct SavePlayer {
    vm::AIDiff dif = vm::AIDiff::Easy;  // computer seats; Easy for humans
    bool ai = false;
    int ID = 0;
    std::optional<std::string> playerName;
    int icon = 0;
    int aiPrestiegeNumb = 0;  // computer seats' personal prestige number; 0 for humans
    bool aiOneDeck = false;   // computer seats' single-deck buying policy
    PlayerPhases phase = PlayerPhases::None;
    std::vector<SaveCard> cards;  // every card the seat owns; a null array reads as empty
    std::optional<SaveInk> ink;
    std::optional<SaveStats> stats;
    std::optional<MVPTurn> bestTurn;  // always null for computer seats
    static constexpr const char* kClassName = "SavePlayer";
    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("dif", s.dif);
        f("ai", s.ai);
        f("ID", s.ID);
        f("playerName", s.playerName);
        f("icon", s.icon);
        f("aiPrestiegeNumb", s.aiPrestiegeNumb);
        f("aiOneDeck", s.aiOneDeck);
        f("phase", s.phase);
        f("cards", s.cards);
        f("ink", s.ink);
        f("stats", s.stats);
        f("bestTurn", s.bestTurn);
    }
    bool operator==(const SavePlayer&) const = default;
};
