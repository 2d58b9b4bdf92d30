#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"

// A turn played on this device that the server has not yet taken: kept in one file of the data
// folder until the server accepts it (or refuses it for good), so that no failed upload, closed
// window or restart loses it. Each entry names the account that played it; only that account
// sends it.
struct PendingTurn {
    std::string account;  // the signed-in account's objectId
    std::string gameId;
    bool final = false;   // the last upload of a finished game
    std::string save;     // the saved game as Base64, exactly as uploaded
    std::string kept;     // when it was kept (UTC, ISO 8601), for the diagnostics
    vm::Json moves;       // the person's moves of the turn ({"v": 1, "moves": [...]}); null when none

    bool SameTurn(const PendingTurn& o) const { return account == o.account && gameId == o.gameId && save == o.save; }
    vm::Json ToJson() const;
    static std::optional<PendingTurn> FromJson(const vm::Json& j);
};

class PendingTurns {
public:
    // {"version": 1, "turns": [{"account", "gameId", "final", "save", "kept", "moves"}, ...]}, oldest
    // first; "moves" may be missing.
    static constexpr const char* file = "/Online/PendingTurns.json";
    static constexpr int version = 1;

    // Every kept turn, oldest first. A missing file is none; an unreadable one is none with the
    // reason in `error` (the file is left for a person to look at until the next Keep moves it aside).
    static std::vector<PendingTurn> All(std::string* error = nullptr);
    // The account's kept turns, oldest first; for one game when `gameId` is given.
    static std::vector<PendingTurn> Of(const std::string& account, const std::string& gameId = "");
    // Adds the turn (the same turn again changes nothing). The file is replaced atomically.
    static bool Keep(PendingTurn t, std::string* error = nullptr);
    // Takes the turn out; the file goes when nothing is left.
    static bool Remove(const PendingTurn& t, std::string* error = nullptr);

private:
    static bool Write(const std::vector<PendingTurn>& turns, std::string* error);
};
