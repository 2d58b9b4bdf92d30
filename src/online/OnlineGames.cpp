/*
 * Turns the backend's JSON game objects into checked records, words the result of a game and
 * builds the request for a new one. Lookups go through At, with Text and Int adding a type check,
 * so a missing or mistyped member comes back as none and the caller decides whether that matters.
 * ReadGame and CreateBody share one packing of the rules into the "fameCards" numbers, so a change
 * to one needs the same change in the other. Both forms of ResultLine gather the top names and
 * leave the wording to SayResult.
 */
#include "online/OnlineGames.h"

#include <cstdint>

#include "online/Backend.h"
#include "online/OnlineAccount.h"
#include "persistence/SaveGame.h"

// The pointer leads into j itself, so it is valid only while j lives unchanged. A member that is
// present but null is still returned, which is why callers test the type.
const vm::Json* OnlineGames::At(const vm::Json& j, std::initializer_list<const char*> path) {
    const vm::Json* at = &j;
    for (const char* key : path) {
        if (!at->is_object()) return nullptr;
        auto it = at->find(key);
        if (it == at->end()) return nullptr;
        at = &*it;
    }
    return at;
}

std::optional<std::string> OnlineGames::Text(const vm::Json& j, std::initializer_list<const char*> path) {
    const vm::Json* v = At(j, path);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::optional<int> OnlineGames::Int(const vm::Json& j, std::initializer_list<const char*> path) {
    const vm::Json* v = At(j, path);
    if (!v || !v->is_number_integer()) return std::nullopt;
    // Read at 64 bits first so that the range test sees the whole number: 3000000000 gives none
    // instead of a wrapped int.
    int64_t n = v->get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int>(n);
}

// Stops at the first required member that is missing, with the reason in `why` if the caller
// passed one. Whose turn it is, whether the game has finished and who left are not read here and
// keep their defaults.
std::optional<OnlineGames::InternetGameInfo> OnlineGames::ReadGame(const vm::Json& g, std::string* why) {
    auto fail = [&](const std::string& w) -> std::optional<InternetGameInfo> {
        if (why) *why = w;
        return std::nullopt;
    };
    if (!g.is_object()) return fail("the game is not an object");
    InternetGameInfo info;
    auto id = Text(g, {"objectId"});
    if (!id || id->empty()) return fail("the game has no objectId");
    info.id = *id;
    auto free = Int(g, {"freeSlots"});
    auto state = Int(g, {"state"});
    if (!free || !state) return fail("the game has no freeSlots or state");
    info.freeSlots = *free;
    info.joinable = *free > 0;
    const vm::Json* startable = At(g, {"startable"});
    info.startable = startable && startable->is_boolean() && startable->get<bool>();
    auto v = Int(g, {"config", "fameCards", "Vicious Triangle"});
    auto c = Int(g, {"config", "fameCards", "The Chinatown Connection"});
    auto d = Int(g, {"config", "fameCards", "Dead Planet"});
    auto l = Int(g, {"config", "fameCards", "Lady of the West"});
    if (!v || !c || !d || !l) return fail("the game's rules are incomplete");
    info.adverts = *c % 2 != 0;
    info.litrary = *d != 0;
    info.hardcore = *l != 0;
    // Tests bit 1 of the number whose bit 0 gives adverts: 1 is adverts alone, 2 is high alone, 3
    // is both.
    info.high = *c % 4 == 2 || *c % 4 == 3;
    info.victory = *v;
    const vm::Json* slots = At(g, {"config", "slots"});
    if (!slots || !slots->is_array()) return fail("the game has no slots");
    for (const vm::Json& s : *slots) {
        const vm::Json* filled = At(s, {"filled"});
        if (!filled || !filled->is_boolean()) return fail("a slot has no \"filled\"");
        // Open seats are skipped before a name is asked for, so allPlayers can be shorter than the
        // slot list.
        if (!filled->get<bool>()) continue;
        auto name = Text(s, {"player", "user", "displayName"});
        if (!name) return fail("a filled slot has no player name");
        InternetPlayerSlot p;
        p.displayName = *name;
        p.ai = Text(s, {"type"}).value_or("") == "ai";
        info.allPlayers.push_back(std::move(p));
    }
    info.json = g;
    return info;
}

namespace {
// "Bo won with 62 prestige.", "Bo and Cy share the win ...", or "... led ..." while not over.
std::string SayResult(const std::vector<std::string>& top, int prestige, bool done) {
    if (top.empty()) return "";
    std::string names;
    for (size_t i = 0; i < top.size(); ++i)
        names += (i == 0 ? "" : i + 1 == top.size() ? " and " : ", ") + Backend::Shown(top[i], Backend::nameChars);
    const std::string with = " with " + std::to_string(prestige) + " prestige.";
    if (!done) return names + " led" + with;
    return names + (top.size() > 1 ? " share the win" : " won") + with;
}
}  // namespace

std::string OnlineGames::ResultLine(const SaveGame& g) {
    int best = INT32_MIN;
    std::vector<std::string> top;
    for (const SavePlayer& p : g.players) {
        int v = p.stats ? p.stats->victory : 0;
        // A higher score drops the names gathered so far, and the equality test below then adds
        // this player: scores of 50, 62 and 62 leave the last two.
        if (v > best) {
            best = v;
            top.clear();
        }
        if (v == best) top.push_back(p.playerName.value_or("?"));
    }
    return SayResult(top, best, g.saveGM && g.saveGM->gameOver);
}

std::string OnlineGames::ResultLine(const vm::Json& result) {
    const vm::Json* seats = At(result, {"seats"});
    if (!seats || !seats->is_array()) return "";
    std::vector<std::string> winners;
    int prestige = 0;
    for (const vm::Json& s : *seats) {
        const vm::Json* won = At(s, {"winner"});
        if (!won || !won->is_boolean() || !won->get<bool>()) continue;
        winners.push_back(Text(s, {"name"}).value_or("?"));
        prestige = Int(s, {"prestige"}).value_or(0);
    }
    return SayResult(winners, prestige, true);
}

vm::Json OnlineGames::CreateBody(const CreateGameInfo& info) {
    vm::Json slots = vm::Json::array();
    // Slots past the fifth are not sent.
    for (size_t i = 0; i < info.slots.size() && i < 5; ++i) {
        vm::Json s = {{"type", info.slots[i].type}};
        if (!info.slots[i].invited.empty()) s["displayName"] = info.slots[i].invited;
        slots.push_back(std::move(s));
    }
    // A round-limit game: bit 1 of "The Chinatown Connection" says so, "Vicious Triangle" stays the
    // prestige target (none), and the round count rides in a member of its own, so every reader
    // of the rules sees the game it is.
    int c = (info.adverts ? 1 : 0) + (info.highscore ? 2 : 0);
    // With adverts and highscore both set, c is 3, and a preteige of 10 goes out as "Round Limit"
    // 10 beside the fixed 200. Without highscore, preteige is itself the prestige target.
    vm::Json fame = {{"The Chinatown Connection", c},
                     {"Dead Planet", info.literary ? 1 : 0},
                     {"Vicious Triangle", info.highscore ? 200 : info.preteige},
                     {"Lady of the West", info.hardcore ? 1 : 0}};
    if (info.highscore) fame["Round Limit"] = info.preteige;
    return {{"typeId", OnlineAccount::Game_ID}, {"slots", slots}, {"fameCards", fame}, {"turnMaxSec", 2147483647}};
}
