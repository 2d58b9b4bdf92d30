/*
 * Judges an uploaded turn by playing its moves again on a headless table and comparing the save
 * that results with the uploaded one. A request passes through checks of its form, the choice of a
 * starting save, a check of whose turn it is, the replay and the comparison; the first failure
 * ends it with a refusal that carries a code and a detail. The same run can also skip the
 * comparison and hand back the replayed save. The end-of-game result is read from the thread's
 * current game master while the replay table still stands.
 */
#include "game/TurnCheck.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <sstream>
#include <type_traits>
#include <vector>

#include "game/GameMaster.h"
#include "game/HeadlessTable.h"
#include "game/MoveReplay.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "persistence/Base64.h"
#include "replay/EndGameRules.h"

namespace TurnCheck {

namespace {

// Follows the keys one level at a time and gives null as soon as a step is not an object or lacks
// the key. A key that is present with a JSON null still gives a pointer, so callers test for that
// separately. The result points into the argument and is valid only as long as it.
const vm::Json* At(const vm::Json& j, std::initializer_list<const char*> path) {
    const vm::Json* at = &j;
    for (const char* key : path) {
        if (!at->is_object() || !at->contains(key)) return nullptr;
        at = &(*at)[key];
    }
    return at;
}

// ---- differences between two saved games, for the server's log ----

template <class T>
concept Record = requires(T& t) { T::Fields(t, [](const char*, auto&, auto&&...) {}); };
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// The order of the tests matters: bool is also an arithmetic type, so tested later it would print
// 1 or 0. Strings go through JSON to come out quoted and escaped, which makes empty text and
// spaces visible.
template <class T>
std::string Show(const T& v) {
    if constexpr (std::is_same_v<T, std::string>) return vm::Json(v).dump();
    else if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
    else if constexpr (std::is_enum_v<T>) return std::to_string(static_cast<long long>(v));
    else if constexpr (std::is_arithmetic_v<T>) return std::to_string(v);
    else return "…";
}

// Gathers one line per difference, with the replayed value on the left and the uploaded one on the
// right. Walk checks Full before it adds anything and adds at most one line itself, so the list
// stays within the limit; a limit of 0 gives no lines.
struct Diff {
    std::vector<std::string> lines;
    int limit;
    bool Full() const { return static_cast<int>(lines.size()) >= limit; }

    // Equal parts are dropped at the first comparison, so the walk goes down only where something
    // differs. Optionals are unwrapped, vectors compared entry by entry and records member by
    // member; anything else is a leaf and is printed.
    template <class T>
    void Walk(const std::string& path, const T& a, const T& b) {
        if (Full() || a == b) return;
        if constexpr (IsOptional<T>::value) {
            if (!a || !b) return Add(path, a ? "a record" : "null", b ? "a record" : "null");
            Walk(path, *a, *b);
        } else if constexpr (IsVector<T>::value) {
            // Different lengths get a line of their own, then the shared entries are still
            // compared: with 3 against 2, the line is followed by entries 0 and 1, and entry 2 is
            // left out.
            if (a.size() != b.size())
                Add(path, std::to_string(a.size()) + " entries", std::to_string(b.size()) + " entries");
            for (size_t i = 0; i < a.size() && i < b.size(); ++i) Walk(path + "[" + std::to_string(i) + "]", a[i], b[i]);
        } else if constexpr (Record<T>) {
            T::Fields(a, [&](const char* name, const auto& member, auto&&...) {
                // The same member of b, at the same place in its record.
                using M = std::remove_cvref_t<decltype(member)>;
                // Fields visits one record at a time, so the partner is found by position: a
                // member 16 bytes into a is read 16 bytes into b. This holds only if Fields passes
                // references to members stored inside the record, not to temporaries or to data
                // behind a pointer.
                const auto offset = reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&a);
                const M& other = *reinterpret_cast<const M*>(reinterpret_cast<const char*>(&b) + offset);
                Walk(path.empty() ? name : path + "." + name, member, other);
            });
        } else {
            Add(path, Show(a), Show(b));
        }
    }
    void Add(const std::string& path, const std::string& a, const std::string& b) {
        lines.push_back(path + ": " + a + " replayed, " + b + " uploaded");
    }
};

struct Refusal {
    std::string code, detail;
};

// The message is the same for all refusals; the code and the detail tell them apart. The id is the
// request's own, so the answer can be matched to it.
vm::Json Refused(const vm::Json& id, const Refusal& r) {
    return vm::Json{{"id", id}, {"ok", false}, {"code", r.code}, {"message", RefusedMessage}, {"detail", r.detail}};
}

struct Upload {
    SaveGame save;
    bool final = false;
    vm::Json result;  // the result, when the upload ends the game
};

// Each seat's prestige and ink in turn order and the winners, as the end-of-game display counts
// them, read from the table the replay ended on.
vm::Json Result() {
    // Reads the live table, so it must run while the game has just ended there. Without a game
    // master the answer is a JSON null, which Run leaves out of its reply.
    vm::Json seats = vm::Json::array();
    GameMaster* gm = GameMaster::instance;
    if (!gm) return vm::Json();
    const std::vector<PlayerBase*> winners = EndGameRules::Winners(gm->allPlayers);
    for (const PlayerBase* p : gm->allPlayers) {
        // Winners is a list, so tied seats can be marked together.
        const bool won = std::find(winners.begin(), winners.end(), p) != winners.end();
        seats.push_back({{"name", p->playerName},
                         {"ai", p->ai},
                         {"prestige", p->playerStats ? p->playerStats->victoryPoints : 0},
                         {"ink", EndGameRules::SeatInk(p)},
                         {"winner", won}});
    }
    return {{"seats", seats}};
}

}  // namespace

// Gives a limit only when both entries are integers, the first leaves 2 or 3 on division by 4, and
// the second lies from 1 to INT_MAX. So 6 passes (6 % 4 = 2) and 5 does not (5 % 4 = 1); a
// negative first value leaves no positive remainder and gives none.
std::optional<int> RoundLimit(const vm::Json& game) {
    const vm::Json* c = At(game, {"config", "fameCards", "The Chinatown Connection"});
    const vm::Json* r = At(game, {"config", "fameCards", "Round Limit"});
    if (!c || !r || !c->is_number_integer() || !r->is_number_integer()) return std::nullopt;
    // Read as long long, so that a value too large for int is seen by the range test instead of
    // being cut short first.
    const long long cv = c->get<long long>(), rv = r->get<long long>();
    if (!(cv % 4 == 2 || cv % 4 == 3) || rv < 1 || rv > INT_MAX) return std::nullopt;
    return static_cast<int>(rv);
}

// Sets the computer flag of seats whose name equals the display name in a filled slot. Seats
// without a match keep their flag, and if two filled slots share a name the later one decides.
void ApplySlotKinds(SaveGame& save, const vm::Json& game) {
    const vm::Json* slots = At(game, {"config", "slots"});
    if (!slots || !slots->is_array()) return;
    for (SavePlayer& seat : save.players)
        for (const vm::Json& slot : *slots) {
            const vm::Json* name = At(slot, {"player", "user", "displayName"});
            const vm::Json* filled = At(slot, {"filled"});
            if (!filled || *filled != true || !name || !name->is_string()) continue;
            const vm::Json* type = At(slot, {"type"});
            // Only the text "ai" makes a computer seat; a missing type or another value makes it a
            // person's.
            if (seat.playerName && *seat.playerName == name->get<std::string>())
                seat.ai = type && type->is_string() && type->get<std::string>() == "ai";
        }
}

std::optional<SaveGame> StartingSave(const vm::Json& game, std::string* error) {
    std::optional<SaveGame> g = SaveGame::JsonToSave(game, error);
    if (g) ApplySlotKinds(*g, game);
    return g;
}

// Empty when the saves compare equal; otherwise the lines are joined with "; " in the order the
// members are visited.
std::string Differences(const SaveGame& a, const SaveGame& b, int limit) {
    Diff d{{}, limit};
    d.Walk(std::string(), a, b);
    std::string out;
    for (const std::string& l : d.lines) out += (out.empty() ? "" : "; ") + l;
    return out;
}

namespace {
// With play set, no uploaded save is needed or compared and the replayed one is returned.
// Otherwise the replay has to reproduce the upload byte for byte.
vm::Json Run(const vm::Json& request, const ComputerSeats& computerSeats, bool play) {
    const vm::Json id = request.is_object() && request.contains("id") ? request["id"] : vm::Json();
    auto refuse = [&](std::string code, std::string detail) { return Refused(id, {std::move(code), std::move(detail)}); };
    if (!request.is_object()) return refuse("bad-request", "the request is not an object");
    const vm::Json* game = At(request, {"game"});
    const vm::Json* gameId = game ? At(*game, {"objectId"}) : nullptr;
    const vm::Json* moves = At(request, {"moves"});
    const vm::Json* save = At(request, {"save"});
    const vm::Json* seat = At(request, {"seat"});
    const vm::Json* last = At(request, {"last"});
    if (!game || !game->is_object() || !gameId || !gameId->is_string() || gameId->get<std::string>().empty())
        return refuse("bad-request", "no game object with an objectId");
    if (!moves) return refuse("bad-request", "no moves");
    if (!play && (!save || !save->is_string())) return refuse("bad-request", "no uploaded save");
    if (!seat || !seat->is_number_integer()) return refuse("bad-request", "no seat of the uploader");
    if (last && !last->is_null() && !last->is_string()) return refuse("bad-request", "the last save is not text");
    // Comes before the replay because the loop further down reads the "moves" entry without
    // checking it again.
    if (auto why = MoveReplay::CheckRecord(*moves)) return refuse("bad-moves", *why);

    std::string error;
    std::optional<std::vector<uint8_t>> uploadedBytes;
    std::optional<SaveGame> uploaded;
    if (!play) {
        // The decoded bytes are kept beside the parsed save, since the final comparison is made on
        // bytes.
        uploadedBytes = vm::Base64::Decode(save->get<std::string>());
        uploaded = uploadedBytes ? SaveGame::Load(*uploadedBytes, &error) : std::nullopt;
        if (!uploaded) return refuse("unreadable-save", uploadedBytes ? error : "the save is not Base64");
        const std::string gameID = gameId->get<std::string>();
        if (!uploaded->internet || !uploaded->internet->useInternet || uploaded->internet->gameID != gameID)
            return refuse("wrong-game", "the uploaded save does not name this game");
    }

    std::optional<SaveGame> start;
    // A missing last save and a null one both mean the first turn, which starts from the game
    // object itself.
    if (!last || last->is_null()) {
        start = StartingSave(*game, &error);
        if (!start) return refuse("bad-game", "the game cannot be started: " + error);
    } else {
        start = SaveGame::StringToSave(last->get<std::string>(), &error);
        if (!start) return refuse("unreadable-last", "the last accepted save cannot be read: " + error);
        // StartingSave has already done this for a new game; a resumed save needs it here, so that
        // the slots decide who is a computer in both cases.
        ApplySlotKinds(*start, *game);
    }

    // The uploader: the seat whose turn it is, or the first person's seat after the computer seats
    // that have it (they play on the device of the person after them).
    const int seats = static_cast<int>(start->players.size());
    int expected = start->saveGM ? start->saveGM->playerTurn : 0;
    // Steps past computer seats, wrapping round. With 4 seats, the turn at 3 and computers at 3
    // and 0, it goes 3, 0, 1 and expects seat 1. The counter stops it after one round if all seats
    // are computers, and the test below then refuses.
    for (int k = 0; k < seats && expected >= 0 && expected < seats && start->players[static_cast<size_t>(expected)].ai; ++k)
        expected = (expected + 1) % seats;
    if (expected < 0 || expected >= seats || start->players[static_cast<size_t>(expected)].ai ||
        seat->get<long long>() != expected)
        return refuse("not-your-turn", "the turn is at seat " + std::to_string(expected) + ", the upload is from seat " +
                                           seat->dump());

    // Declared before the table because the upload callback holds a reference to it, so it has to
    // outlive the table.
    std::optional<Upload> replayed;
    HeadlessTable::Options o;
    o.computerSeats = computerSeats;
    // Moves the starting save out, so start must not be read after this.
    o.load = std::make_shared<SaveGame>(std::move(*start));
    o.roundLimit = RoundLimit(*game);
    o.upload = [&replayed](const SaveGame& g, bool final) {
        // Keeps the first upload and ignores later ones. The result is taken inside the callback,
        // while the table still stands at the end of the game.
        if (!replayed) replayed = Upload{g, final, g.saveGM && g.saveGM->gameOver ? Result() : vm::Json()};
    };
    HeadlessTable table(o);
    if (!table.Started()) return refuse("unplayable-last", "the last accepted turn does not open on a table");
    MoveReplay replay;
    if (!MoveReplay::WaitIdle()) return refuse("turn-unfinished", "the computer seats before the uploader never finished");
    TurnMaster* tm = TurnMaster::instance;
    const PlayerBase* whose = tm ? tm->GetPlayerTurn() : nullptr;
    // A finished game's computer seats pass it on by themselves (each sees the result once); no
    // person's move comes into it. Otherwise the uploader's turn waits for its moves.
    if (!replayed && (!whose || whose->ai || tm->playersTurn != expected))
        return refuse("not-your-turn", "the turn is at seat " + std::to_string(tm ? tm->playersTurn : -1) +
                                           ", the upload is from seat " + seat->dump());
    int i = 0;
    for (const vm::Json& m : (*moves)["moves"]) {
        // The turn has already been passed on, so a further move cannot belong to it. Moves are
        // numbered from 0 in these details.
        if (replayed) return refuse("move-refused", "move " + std::to_string(i) + " " + m.dump() + " comes after the turn passed on");
        if (auto why = replay.Apply(m)) return refuse("move-refused", "move " + std::to_string(i) + " " + m.dump() + ": " + *why);
        ++i;
    }
    // Lets the table run on after the last move until it uploads. The bound turns a turn that does
    // not end into a refusal instead of an endless loop.
    for (int s = 0; s < 20000 && !replayed; ++s) table.Step(1);
    if (!replayed) return refuse("turn-unfinished", "the moves do not end the turn");
    if (play)
        return vm::Json{{"id", id}, {"ok", true}, {"save", SaveGame::SaveToString(replayed->save)}, {"final", replayed->final}};

    // The bytes decide; the list of differences only explains. It can be empty although the bytes
    // differ, when both parse to equal saves, and a fixed text then takes its place.
    if (SaveGame::ToBytes(replayed->save) != *uploadedBytes) {
        std::string diff = Differences(replayed->save, *uploaded);
        return refuse("save-differs", diff.empty() ? "the encoded saves differ" : diff);
    }
    const vm::Json* final = At(request, {"final"});
    // Compared only when the request gives a boolean; otherwise the replayed value is simply
    // reported.
    if (final && final->is_boolean() && final->get<bool>() != replayed->final)
        return refuse("final-differs", std::string("the replayed upload is ") + (replayed->final ? "" : "not ") + "final");
    const SaveGame& g = replayed->save;
    const int next = g.saveGM ? g.saveGM->playerTurn : -1;
    const bool over = g.saveGM && g.saveGM->gameOver;
    // A running game must be handed to a person, since computer seats play on the uploader's
    // device. A save without its game record gives -1 and is refused here as well.
    if (!over && (next < 0 || next >= static_cast<int>(g.players.size()) || g.players[static_cast<size_t>(next)].ai))
        return refuse("turn-not-passed", "the turn does not pass to a person's seat");
    vm::Json answer{{"id", id}, {"ok", true}, {"next", next}, {"gameOver", over}, {"final", replayed->final}};
    if (over && !replayed->result.is_null()) answer["result"] = replayed->result;
    return answer;
}
}  // namespace

vm::Json Check(const vm::Json& request, const ComputerSeats& computerSeats) { return Run(request, computerSeats, false); }

// Takes the same road as Check, but a "save" in the request is not looked at.
vm::Json Play(const vm::Json& request, const ComputerSeats& computerSeats) { return Run(request, computerSeats, true); }

}  // namespace TurnCheck
