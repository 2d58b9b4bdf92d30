// A headless online player: signs in to a backend, and for each game whose turn is its own plays
// its seat on a table of rules only (a computer difficulty's own decisions, carried out through
// the person's own operations, so the turn is recorded as moves as on a device) and uploads the
// turn as the game does. One line per turn on standard output. No SDL.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ai/ComputerPerson.h"
#include "ai/ComputerSeats.h"
#include "game/HeadlessTable.h"
#include "game/MoveRecord.h"
#include "game/TurnCheck.h"
#include "online/Backend.h"
#include "online/InstallationIDGenerator.h"
#include "online/OnlineAccount.h"
#include "online/TurnUpload.h"
#include "persistence/SaveGame.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/PartName.h"

namespace {
using Clock = std::chrono::steady_clock;

// Turns command-line options into a session that polls a backend and plays the games waiting for
// the signed-in account. The main function stores the address and application id as settings,
// signs in, then lists games and hands those whose current player is this user to PlayTurn.
// PlayTurn rebuilds the table from the latest save, lets a computer person play it and sends the
// upload the table gave. Network calls go through Wait, which blocks while it steps the engine, so
// games are played one after another. Sign-in has to come first, because OnlineAccount::login
// supplies the id the loop compares.
struct Args {
    std::string server, appId, email, password, registerName;
    vm::AIDiff difficulty = vm::AIDiff::Med;
    long turns = -1;     // no limit
    double wait = 60;    // seconds with nothing to play before leaving
    bool selfCheck = false;
};

int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "vellumark-bot: %s\n"
                 "usage: vellumark-bot --server URL --app-id ID --email E --password P [--register NAME]\n"
                 "                     [--difficulty easy|med|hard] [--turns N] [--wait SECONDS] [--self-check]\n"
                 "  --register NAME  make the account first, shown to others as NAME\n"
                 "  --difficulty     the computer whose decisions play the seat (default med)\n"
                 "  --turns N        leave after N turns (default: no limit)\n"
                 "  --wait SECONDS   leave when no turn was waiting for this long (default 60)\n"
                 "  --self-check     replay each turn's moves with the server's turn checker before\n"
                 "                   uploading it; a turn it refuses is printed and not sent\n",
                 why.c_str());
    // The status for a bad command line is returned here so that main can return the call itself;
    // for --help main ignores it and exits with 0.
    return 2;
}

// Accepts the text only when strtod consumed it to the end, so "12x" and an empty string fail. The
// comparisons also reject negative numbers and NaN, and the upper bound keeps the later cast to
// long in range. On failure out may already be overwritten.
bool Number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == 0 && out >= 0 && out < 1e9;
}

// Returns nothing when the options are usable, otherwise the reason they are not. The exact text
// "help" is a special reason that main recognises, so no error message may be just that word.
std::optional<std::string> Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string k = argv[i];
        if (k == "--help") return std::string("help");
        if (k == "--self-check") {
            a.selfCheck = true;
            continue;
        }
        // Options handled below this point take a value, and the next argument is consumed as that
        // value even if it starts with dashes.
        if (i + 1 >= argc) return "missing the value of " + k;
        const std::string v = argv[++i];
        if (k == "--server") a.server = v;
        else if (k == "--app-id") a.appId = v;
        else if (k == "--email") a.email = v;
        else if (k == "--password") a.password = v;
        else if (k == "--register") {
            if (v.empty()) return std::string("--register needs a display name");
            a.registerName = v;
        } else if (k == "--difficulty") {
            if (v == "easy") a.difficulty = vm::AIDiff::Easy;
            else if (v == "med") a.difficulty = vm::AIDiff::Med;
            else if (v == "hard") a.difficulty = vm::AIDiff::Hard;
            else return "--difficulty is easy, med or hard, not \"" + v + "\"";
        } else if (k == "--turns") {
            double n = 0;
            // The cast drops the fraction, so 2.5 becomes 2, differs from n and is refused; 0
            // passes that test but fails n < 1.
            if (!Number(v, n) || n != static_cast<long>(n) || n < 1) return "--turns needs a whole number above 0, not \"" + v + "\"";
            a.turns = static_cast<long>(n);
        } else if (k == "--wait") {
            if (!Number(v, a.wait)) return "--wait needs a number of seconds, not \"" + v + "\"";
        } else {
            return "unknown option " + k;
        }
    }
    // Checked after the loop so options may come in any order. An option given with an empty value
    // counts as missing too.
    for (auto [value, name] : {std::pair{&a.server, "--server"}, {&a.appId, "--app-id"}, {&a.email, "--email"},
                               {&a.password, "--password"}})
        if (value->empty()) return std::string(name) + " is required";
    // Searching backwards from position 0 can match only at the start, which makes rfind a prefix
    // test.
    if (a.server.rfind("http://", 0) != 0 && a.server.rfind("https://", 0) != 0)
        return "--server needs an http:// or https:// address, not \"" + a.server + "\"";
    return std::nullopt;
}

// Runs a call to the end, stepping the engine that completes it.
Backend::Result Wait(const std::function<uint64_t(Backend::Done)>& start) {
    // The callback writes to these locals by reference, which holds because the function does not
    // return until the callback has set done.
    bool done = false;
    Backend::Result got;
    std::string text;
    start([&](const Backend::Result& r) {
        got = r;
        if (r.response) text = r.response->text;
        // The copied result outlives the callback, so it leaves without the response pointer;
        // callers work from ok, message and json.
        got.response = nullptr;
        done = true;
    });
    while (!done) {
        vm::Engine::Get().Step(1);
        // Tested again so that a call completed by this step returns without one more sleep.
        if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
}

Backend::Result Call(const std::string& fn, const vm::Json& body) {
    return Wait([&](Backend::Done d) { return Backend::Function(fn, body, std::move(d)); });
}

// Follows the keys through nested objects and gives nullptr as soon as a level is not an object or
// lacks the key. A value that is present but JSON null still gives a non-null pointer. The pointer
// leads into j, so j must outlive it.
const vm::Json* At(const vm::Json& j, std::initializer_list<const char*> path) {
    const vm::Json* p = &j;
    for (const char* k : path) {
        if (!p->is_object() || !p->contains(k)) return nullptr;
        p = &(*p)[k];
    }
    return p;
}

std::string Code(const Backend::Result& r) {
    // Strings are taken without their quotes and numbers are written as digits, so 101 prints as
    // 101; other types and a missing code become a dash, which keeps the column filled.
    if (const vm::Json* c = At(r.json, {"code"}); c && (c->is_number() || c->is_string()))
        return c->is_string() ? c->get<std::string>() : c->dump();
    return "-";
}

// Registers first when a name was given, but the session still comes from the login request, so
// both paths end in the same state. A failed registration stops before the login.
bool SignIn(const Args& a) {
    if (!a.registerName.empty()) {
        Backend::Result r = Wait([&](Backend::Done d) {
            return Backend::Post("/parse/users", {{"username", a.email}, {"password", a.password}, {"displayName", a.registerName}},
                                 Backend::Installation, std::move(d));
        });
        if (!r.ok) {
            std::fprintf(stderr, "vellumark-bot: registering %s failed: %s\n", a.email.c_str(), r.message.c_str());
            return false;
        }
    }
    Backend::Result r = Wait([&](Backend::Done d) {
        return Backend::Post("/parse/login", {{"username", a.email}, {"password", a.password}}, Backend::Installation, std::move(d));
    });
    // An answer that succeeded but carries no token is treated like a failed login.
    const std::string token = r.ok ? r.json.value("sessionToken", "") : "";
    if (token.empty()) {
        std::fprintf(stderr, "vellumark-bot: signing in as %s failed: %s\n", a.email.c_str(),
                     r.ok ? "the answer holds no session" : r.message.c_str());
        return false;
    }
    LoginJson login;
    login.email = a.email;
    login.token = token;
    login.objectID = r.json.value("objectId", "");
    login.username = r.json.value("displayName", "");
    OnlineAccount::login = login;
    return true;
}

// A 32-bit FNV-1a hash: the same text gives the same seed in every run, which std::hash does not
// promise. Unsigned arithmetic makes the overflow wrap, and unsigned char keeps bytes above 127
// from being sign-extended.
uint32_t Seed(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// One turn of the game: its latest save (or its start), the bot's seat played, the upload sent.
// Prints the turn's line; false when no turn could be played or sent.
bool PlayTurn(const vm::Json& game, const Args& a) {
    const std::string id = game.value("objectId", "");
    auto line = [&](long number, const std::string& what) {
        std::printf("%s %ld %s\n", id.c_str(), number, what.c_str());
        // Flushed per line so that a reader on a pipe sees the turn when it ends, not when a
        // buffer fills.
        std::fflush(stdout);
    };
    Backend::Result r = Call("listTurns", {{"gameId", id}, {"limit", 1}});
    // These pointers lead into r.json, so r has to stay alive until the save has been read.
    const vm::Json* first = r.ok ? Backend::First(r.json) : nullptr;
    const vm::Json* turns = first ? At(*first, {"turns"}) : nullptr;
    if (!turns || !turns->is_array()) {
        line(0, "error - the latest turn could not be fetched: " + (r.ok ? std::string("no turns") : r.message));
        return false;
    }
    // Stays 1 when the list is empty, which is a game without turns and not an error. If the
    // latest turn is number 7, this becomes 8.
    long number = 1;
    std::string error;
    vm::Json last;  // the latest turn's save as the server holds it; null for the first turn
    std::optional<SaveGame> save;
    if (!turns->empty()) {
        const vm::Json& t = (*turns)[0];
        if (const vm::Json* n = At(t, {"number"}); n && n->is_number_integer()) number = n->get<long>() + 1;
        const vm::Json* text = At(t, {"save"});
        if (text) last = *text;
        save = text && text->is_string() ? SaveGame::StringToSave(text->get<std::string>(), &error) : std::nullopt;
        if (save) TurnCheck::ApplySlotKinds(*save, game);
    } else {
        save = TurnCheck::StartingSave(game, &error);
    }
    if (!save) {
        line(number, "error - the game cannot be opened: " + error);
        return false;
    }

    // The seat the turn is at, past the computer seats that play before it on this device.
    const int seats = static_cast<int>(save->players.size());
    // A save without saveGM starts at seat 0. The loop makes at most one lap, so a table of
    // computers alone still ends it. With four seats, playerTurn 2 and computers in 2 and 3, the
    // seat goes 2, 3, 0.
    int seat = save->saveGM ? save->saveGM->playerTurn : 0;
    for (int k = 0; k < seats && seat >= 0 && seat < seats && save->players[static_cast<size_t>(seat)].ai; ++k)
        seat = (seat + 1) % seats;

    // The table records the person's moves; the upload carries them (TurnUpload::Make).
    std::optional<PendingTurn> upload;
    std::string played;  // what the seat did, after "accepted"
    {
        // Declared before the table so that it is destroyed after it and can take moves for as
        // long as the table exists.
        MoveRecorder recorder;
        vm::PartName<MoveRecorder> recorderName(&recorder);
        HeadlessTable::Options o;
        o.computerSeats = AddComputerSeats;
        // The save is moved away here, so it must not be read below; seats and seat were worked
        // out beforehand for that reason.
        o.load = std::make_shared<SaveGame>(std::move(*save));
        o.roundLimit = TurnCheck::RoundLimit(game);
        o.upload = [&upload](const SaveGame& g, bool final) {
            // Keeps the first upload only; a later call in the same run changes nothing.
            if (!upload) upload = TurnUpload::Make(g, final);
        };
        HeadlessTable table(o);
        if (!table.Started()) {
            line(number, "error - the latest turn does not open on a table");
            return false;
        }
        // The seat keeps one personality for the game; its chances differ from turn to turn.
        ComputerPerson person(table, a.difficulty, Seed(id + "/" + a.email), Seed(id + "/" + std::to_string(number)));
        // The table's questions (sell ink? coins left over?) are answered yes, and recorded.
        if (!upload && person.PlayTurn())
            played = " word " + (person.lastWord.empty() ? std::string("-") : person.lastWord) + " choices " +
                     std::to_string(person.choicesMade) + " ink " + std::to_string(person.inkUsed) + " bought " +
                     std::to_string(person.purchases);
        // Steps on until the upload callback has fired, with a cap so that a turn that never ends
        // cannot hang the program.
        for (int s = 0; s < 20000 && !upload; ++s) table.Step(1);
    }
    if (!upload) {
        line(number, "error - the turn did not end on the table");
        return false;
    }
    if (a.selfCheck) {
        const vm::Json check = TurnCheck::Check(
            {{"game", game}, {"last", last}, {"moves", upload->moves}, {"save", upload->save}, {"seat", seat}, {"final", upload->final}},
            AddComputerSeats);
        // An answer without an ok field counts as a refusal.
        if (!check.value("ok", false)) {
            line(number, "refused-locally " + check.value("code", std::string("-")) + " " + check.value("detail", std::string()));
            return false;
        }
    }
    // A server fault or a lost answer is worth a few more tries, with growing waits.
    for (int attempt = 0;; ++attempt) {
        Backend::Result sent = Call("gameTurn", TurnUpload::Body(*upload));
        const TurnUpload::Outcome o = TurnUpload::Classify(sent);
        if (o == TurnUpload::Outcome::Accepted) {
            const vm::Json* res = Backend::First(sent.json);
            const vm::Json* n = res ? At(*res, {"number"}) : nullptr;
            // The number in the server's answer is preferred; the local one fills in when the
            // answer has none.
            line(n && n->is_number_integer() ? n->get<long>() : number, "accepted" + played);
            return true;
        }
        // A refusal is final at once. Other failures get five tries in all, with waits of 1, 2, 4
        // and 8 seconds between them.
        if (o == TurnUpload::Outcome::Refused || attempt == 4) {
            line(number, (o == TurnUpload::Outcome::Refused ? "refused " : "not-arrived ") + Code(sent) + " " + sent.message);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1 << attempt));
    }
}
}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (auto why = Parse(argc, argv, a)) {
        if (*why == "help") {
            Usage("plays its online turns headless");
            return 0;
        }
        return Usage(*why);
    }
    vm::Settings::Set("backend_address", a.server);
    vm::Settings::Set("application_id", a.appId);
    InstallationIDGenerator().Start();
    if (!SignIn(a)) return 1;
    const std::string me = OnlineAccount::login->objectID.value_or("");

    long played = 0;
    auto idleSince = Clock::now();
    // Polls at a quarter of the idle wait, held between 0.2 and 2 seconds: the default 60 gives
    // 2000 ms, a wait of 4 gives 1000 ms and a wait of 0 gives 200 ms.
    const auto poll = std::chrono::milliseconds(static_cast<long>(std::min(2.0, std::max(0.2, a.wait / 4)) * 1000));
    while (a.turns < 0 || played < a.turns) {
        Backend::Result r = Call("listGames", {{"typeId", OnlineAccount::Game_ID}, {"limit", 20}, {"skip", 0}});
        const vm::Json* first = r.ok ? Backend::First(r.json) : nullptr;
        const vm::Json* games = first ? Backend::First(*first) : nullptr;
        // A failed listing does not end the run; it counts as finding nothing, so polling goes on
        // until the idle wait is over.
        if (!r.ok) vm::Log::Info("vellumark-bot: the game list failed: " + r.message);
        bool any = false;
        if (games && games->is_array())
            for (const vm::Json& g : *games) {
                // Checked inside the list as well, since one list can hold more waiting games than
                // the turns still allowed.
                if (a.turns >= 0 && played >= a.turns) break;
                const vm::Json* state = At(g, {"state"});
                const vm::Json* current = At(g, {"currentPlayer", "user", "objectId"});
                if (!state || *state != 2 || !current || !current->is_string() || current->get<std::string>() != me) continue;
                any = true;
                // Only accepted turns count towards the limit.
                if (PlayTurn(g, a)) ++played;
            }
        if (any) {
            idleSince = Clock::now();
            continue;
        }
        // With a wait of 0 the first look that finds no game to play ends the run.
        if (std::chrono::duration<double>(Clock::now() - idleSince).count() >= a.wait) break;
        std::this_thread::sleep_for(poll);
    }
    vm::HttpClient::Shutdown();
    return 0;
}
