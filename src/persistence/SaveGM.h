#pragma once
#include <optional>
#include <string>
#include <vector>

// Saved-game record "SaveGM"; members in stream order.
struct SaveGM {
    int rng = 0;         // the game's random seed
    int playerTurn = 0;  // index into SaveGame::players of the seat that plays next
    bool victory = false;
    bool gameOver = false;
    int turnCount = 0;   // completed rounds
    std::optional<std::vector<std::string>> hardcoreList;  // words already played in a hardcore game
    static constexpr const char* kClassName = "SaveGM";
    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("rng", s.rng);
        f("playerTurn", s.playerTurn);
        f("victory", s.victory);
        f("gameOver", s.gameOver);
        f("turnCount", s.turnCount);
        f("hardcoreList", s.hardcoreList);
    }
    bool operator==(const SaveGM&) const = default;
};
