#include "online/TurnUpload.h"

#include <memory>

#include "game/MoveRecord.h"
#include "online/OnlineAccount.h"
#include "platform/Log.h"

namespace {
// Parse Server's codes for faults of the moment rather than of the turn: an internal error, a lost
// connection, a time-out, too many requests, an expired session (the player signs in again).
bool Passing(int64_t code) { return code == 1 || code == 100 || code == 124 || code == 155 || code == 209; }
}  // namespace

PendingTurn TurnUpload::Make(const SaveGame& g, bool final) {
    PendingTurn t;
    if (OnlineAccount::login && OnlineAccount::login->objectID) t.account = *OnlineAccount::login->objectID;
    t.gameId = g.internet && g.internet->gameID ? *g.internet->gameID : std::string();
    t.final = final;
    t.save = SaveGame::SaveToString(g);
    // The moves made at this table: the person's turn (the computer seats after it follow from the seed).
    if (MoveRecorder::instance) t.moves = MoveRecorder::instance->Record();
    return t;
}

vm::Json TurnUpload::Body(const PendingTurn& t) {
    vm::Json body = {{"gameId", t.gameId}, {"save", t.save}, {"final", t.final}};
    if (t.moves.is_object()) body["moves"] = t.moves;
    return body;
}

TurnUpload::Outcome TurnUpload::Classify(const Backend::Result& r) {
    if (r.ok) return Outcome::Accepted;
    const long status = r.response ? r.response->responseCode : 0;
    // No answer, or one from something in between (a proxy's page, a server fault): try again.
    if (status < 400 || status >= 500 || status == 408 || status == 429) return Outcome::NotArrived;
    if (!r.json.is_object()) return Outcome::NotArrived;
    auto code = r.json.find("code");
    if (code == r.json.end() || !code->is_number_integer()) return Outcome::NotArrived;
    return Passing(code->get<int64_t>()) ? Outcome::NotArrived : Outcome::Refused;
}

void TurnUpload::Send(const PendingTurn& t, BackendRequests& requests, Done done) {
    auto turn = std::make_shared<const PendingTurn>(t);
    auto finish = std::make_shared<Done>(std::move(done));
    requests.Track(Backend::Function("gameTurn", Body(t), [turn, finish, &requests](const Backend::Result& r) {
        Outcome o = Classify(r);
        if (o == Outcome::Accepted) return (*finish)({Outcome::Accepted, ""});
        if (o == Outcome::NotArrived) {
            vm::Log::Info("TurnUpload: the turn of game " + turn->gameId + " did not arrive: " + r.message);
            return (*finish)({Outcome::NotArrived, r.message});
        }
        // Refused: unless an earlier try of this very turn got there and only its answer was lost.
        std::string refusal = r.message;
        vm::Json body = {{"gameId", turn->gameId}, {"limit", 10}};
        requests.Track(Backend::Function("listTurns", body, [turn, finish, refusal](const Backend::Result& l) {
            if (!l.ok) {
                vm::Log::Info("TurnUpload: refused (" + refusal + "), and the game's turns cannot be read: " + l.message);
                // The server answered the upload; a missing list means the game is gone for this
                // account or the server stumbled just now: the second is worth a later try.
                if (Classify(l) == Outcome::NotArrived) return (*finish)({Outcome::NotArrived, l.message});
                return (*finish)({Outcome::Refused, refusal});
            }
            const vm::Json* first = Backend::First(l.json);
            if (first && first->is_object()) {
                auto turns = first->find("turns");
                if (turns != first->end() && turns->is_array())
                    for (const vm::Json& x : *turns) {
                        auto s = x.find("save");
                        if (s != x.end() && s->is_string() && s->get_ref<const std::string&>() == turn->save) {
                            vm::Log::Info("TurnUpload: game " + turn->gameId + " already holds this turn");
                            return (*finish)({Outcome::Accepted, ""});
                        }
                    }
            }
            vm::Log::Info("TurnUpload: the turn of game " + turn->gameId + " was refused: " + refusal);
            (*finish)({Outcome::Refused, refusal});
        }));
    }));
}
