#pragma once
#include <functional>
#include <optional>
#include <string>

#include "persistence/SaveGame.h"
#include "platform/Json.h"

// Checks that an uploaded online turn follows from the last accepted one, with the game's own
// rules: the uploaded moves are replayed on a headless table opened from the last accepted save
// (or, for a game's first turn, from the game object, dealt as every device deals it) for the
// seat whose turn it is and the computer seats after it, and the upload is accepted only when the
// replay uploads exactly the uploaded save. The server's checker process (tools/vellumark-check)
// answers one request per line with it.
//
// Request (one JSON object):
//   "game":  the backend's game object as the clients read it ("objectId", "config" → "slots"
//            and "fameCards"); its slots say which seats are computer seats
//   "last":  the last accepted save in Base64, or null / absent for the game's first turn
//   "moves": the uploaded move record ({"v": 1, "moves": [...]}, game/MoveRecord.h)
//   "save":  the uploaded save in Base64
//   "seat":  the uploader's place in the turn order (the game's filled slots in order)
//   "final": (optional) the upload's final flag
//   "id":    (optional) echoed in the answer
// Answer: {"id", "ok": true, "next": place of the seat that plays next, "gameOver", "final",
//   "result" when the game is over: {"seats": [{"name", "ai", "prestige", "ink", "winner"}, ...]}
//   in turn order, the winners as the end-of-game display marks them} or
//   {"id", "ok": false, "code", "message": "This turn does not follow from the last one.",
//    "detail": what differed, for the server's log only}.
struct RulesTable;
namespace vm {
class Scene;
}

namespace TurnCheck {

inline constexpr const char* RefusedMessage = "This turn does not follow from the last one.";

// The computer seats' part of a table (AddComputerSeats, ai/ComputerSeats.h): the rules leave
// computer seats to the layer above them.
using ComputerSeats = std::function<void(vm::Scene&, RulesTable&)>;

vm::Json Check(const vm::Json& request, const ComputerSeats& computerSeats);
// The same replay without an uploaded save: answers {"id", "ok": true, "save": the Base64 save
// the replay uploads, "final"} (tests and load runs make honest turns with it).
vm::Json Play(const vm::Json& request, const ComputerSeats& computerSeats);

// The starting record of a new online game with its computer seats marked from the slots, as the
// client opens it.
std::optional<SaveGame> StartingSave(const vm::Json& game, std::string* error = nullptr);
// Marks each seat a computer seat or not from the game's slot of the same name, as the client
// does when it opens a game.
void ApplySlotKinds(SaveGame& save, const vm::Json& game);
// The round count of a round-limit game, when the game object carries one.
std::optional<int> RoundLimit(const vm::Json& game);
// The first few differences between two saved games, as "path: a ≠ b" lines; empty when equal.
std::string Differences(const SaveGame& a, const SaveGame& b, int limit = 6);

}  // namespace TurnCheck
