#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "persistence/SaveLobbyPlayer.h"

// The lobby's last set-up, kept in "/LobbySave.vm".
struct SaveLobby {
    bool adverts = false;   // adverts are disabled
    bool literary = false;  // literary awards are disabled
    int prestiege = 0;      // prestige target; 2147483647: no target
    bool hardcore = false;
    bool highscore = false;  // play to a round limit
    int rounds = 0;          // the round limit
    std::vector<std::optional<SaveLobbyPlayer>> slots;  // five slots, an empty one is null

    static constexpr const char* kClassName = "SaveLobby";
    static constexpr const char* Local_Save = "LobbySave.vm";
    static constexpr const char* kPath = "/LobbySave.vm";

    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("adverts", s.adverts);
        f("literary", s.literary);
        f("prestiege", s.prestiege);
        f("hardcore", s.hardcore);
        f("highscore", s.highscore);
        f("rounds", s.rounds);
        f("slots", s.slots);
    }
    bool operator==(const SaveLobby&) const = default;

    static std::vector<uint8_t> ToBytes(const SaveLobby& s);
    static std::optional<SaveLobby> FromBytes(std::span<const uint8_t> b, std::string* error = nullptr);
    static bool Save(const SaveLobby& s);
    // None when the file is missing or cannot be decoded.
    static std::optional<SaveLobby> Load();
    static void Delete();
};
