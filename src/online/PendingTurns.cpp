/*
 * Keeps unsent turns in one JSON file and gives them back by account and game. Nothing is cached:
 * each call reads the file through All, and Keep and Remove change that list in memory and hand it
 * whole to Write. Two turns are the same when account, game and save agree, which makes both calls
 * repeatable. The order of the list is the order of keeping, since Keep appends at the end.
 */
#include "online/PendingTurns.h"

#include <ctime>

#include "platform/Files.h"
#include "platform/Log.h"

namespace {

std::string NowUtc() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// The pointer leads into j, so FromJson copies the text out before returning.
const std::string* Str(const vm::Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

vm::Json PendingTurn::ToJson() const {
    vm::Json j = {{"account", account}, {"gameId", gameId}, {"final", final}, {"save", save}, {"kept", kept}};
    // Left out unless it is an object; FromJson then leaves moves null, so a turn without moves
    // reads back the same.
    if (moves.is_object()) j["moves"] = moves;
    return j;
}

std::optional<PendingTurn> PendingTurn::FromJson(const vm::Json& j) {
    if (!j.is_object()) return std::nullopt;
    const std::string *account = Str(j, "account"), *game = Str(j, "gameId"), *save = Str(j, "save");
    // Empty text counts as missing here, while final, kept and moves may be absent and fall back
    // to their defaults.
    if (!account || !game || !save || account->empty() || game->empty() || save->empty()) return std::nullopt;
    PendingTurn t;
    t.account = *account;
    t.gameId = *game;
    t.save = *save;
    auto f = j.find("final");
    t.final = f != j.end() && f->is_boolean() && f->get<bool>();
    if (const std::string* kept = Str(j, "kept")) t.kept = *kept;
    if (auto m = j.find("moves"); m != j.end() && m->is_object()) t.moves = *m;
    return t;
}

std::vector<PendingTurn> PendingTurns::All(std::string* error) {
    std::vector<PendingTurn> out;
    auto text = vm::Files::ReadText(file);
    if (!text) return out;
    // With exceptions switched off, broken text yields a discarded value, which the first check
    // below turns into an error.
    vm::Json j = vm::Json::parse(*text, nullptr, false);
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        vm::Log::Info(std::string("PendingTurns: ") + file + " " + why);
        return std::vector<PendingTurn>{};
    };
    if (j.is_discarded() || !j.is_object()) return fail("is not JSON");
    auto v = j.find("version");
    if (v == j.end() || !v->is_number_integer() || v->get<int>() != version) return fail("has an unknown version");
    auto turns = j.find("turns");
    if (turns == j.end() || !turns->is_array()) return fail("holds no list of turns");
    for (const vm::Json& e : *turns) {
        if (auto t = PendingTurn::FromJson(e))
            out.push_back(std::move(*t));
        else
            vm::Log::Info("PendingTurns: an entry without account, game or save is skipped");
    }
    return out;
}

std::vector<PendingTurn> PendingTurns::Of(const std::string& account, const std::string& gameId) {
    std::vector<PendingTurn> out;
    if (account.empty()) return out;
    // An empty gameId matches all games of the account, whereas an empty account has already
    // returned nothing.
    for (PendingTurn& t : All())
        if (t.account == account && (gameId.empty() || t.gameId == gameId)) out.push_back(std::move(t));
    return out;
}

bool PendingTurns::Write(const std::vector<PendingTurn>& turns, std::string* error) {
    // An empty list is stored as no file at all, which All reads back as no turns; a file already
    // gone counts as success.
    if (turns.empty()) {
        if (vm::Files::Exists(file) && !vm::Files::Delete(file)) {
            if (error) *error = "the file of kept turns could not be removed";
            return false;
        }
        return true;
    }
    vm::Json list = vm::Json::array();
    for (const PendingTurn& t : turns) list.push_back(t.ToJson());
    vm::Json j = {{"version", version}, {"turns", std::move(list)}};
    return vm::Files::WriteText(file, j.dump(1), error);
}

bool PendingTurns::Keep(PendingTurn t, std::string* error) {
    std::string unreadable;
    std::vector<PendingTurn> turns = All(&unreadable);
    // All returns no turns along with the error, so writing now would replace the old contents
    // with this single turn. The rename has to succeed first; otherwise Keep fails and the file
    // stays where it is.
    if (!unreadable.empty()) {
        // Not overwritten: a person may still get the turns out of it.
        std::string aside = std::string(file) + ".unreadable";
        auto from = vm::Files::Resolve(file), to = vm::Files::Resolve(aside);
        std::error_code ec;
        if (from && to) std::filesystem::rename(*from, *to, ec);
        if (!from || !to || ec) {
            if (error) *error = "the file of kept turns is unreadable and cannot be moved aside";
            return false;
        }
        vm::Log::Info("PendingTurns: the unreadable file was moved to " + aside);
    }
    // The entry already kept wins, with its original time, final flag and moves.
    for (const PendingTurn& k : turns)
        if (k.SameTurn(t)) return true;
    if (t.kept.empty()) t.kept = NowUtc();
    turns.push_back(std::move(t));
    return Write(turns, error);
}

bool PendingTurns::Remove(const PendingTurn& t, std::string* error) {
    std::string unreadable;
    std::vector<PendingTurn> turns = All(&unreadable);
    if (!unreadable.empty()) return true;  // nothing of it can be this turn's entry
    auto n = std::erase_if(turns, [&](const PendingTurn& k) { return k.SameTurn(t); });
    // Without a match the file is not rewritten.
    if (n == 0) return true;
    return Write(turns, error);
}
