/*
 * Turns a game record into bytes or Base64 and back, keeps one local save on disk, and builds a
 * starting record from a backend game object. Both decoding routes end in the span overload of
 * Load, while Save and SaveToString share ToBytes, so file and online payload hold the same
 * stream. Failures come back as an empty optional or false, with the reason in the log or the
 * caller's error string.
 */
#include "persistence/SaveGame.h"

#include <algorithm>
#include <climits>

#include "persistence/Base64.h"
#include "persistence/OnePass.h"
#include "platform/Files.h"
#include "platform/Log.h"

std::vector<uint8_t> SaveGame::ToBytes(const SaveGame& g) { return RecordCodec::Encode(g); }

std::string SaveGame::SaveToString(const SaveGame& g) { return vm::Base64::Encode(ToBytes(g)); }

std::optional<SaveGame> SaveGame::StringToSave(std::string_view s, std::string* error) {
    auto bytes = vm::Base64::Decode(s);
    if (!bytes) {
        // Callers may pass a null error pointer, so it is tested before the reason is stored.
        if (error) *error = "the saved game is not valid Base64";
        return std::nullopt;
    }
    return Load(*bytes, error);
}

std::string SaveGame::ImpossibleContents(const SaveGame& g) {
    if (!g.saveGM) return {};
    int turn = g.saveGM->playerTurn;
    // A game without seats yet (a new online game) keeps the pointer at 0.
    int seats = std::max<int>(1, static_cast<int>(g.players.size()));
    // Valid turns run from 0 to seats - 1: with two players, 1 passes and 2 is reported. The
    // message gives the real player count, not the raised minimum.
    if (turn < 0 || turn >= seats)
        return "saveGM.playerTurn " + std::to_string(turn) + " names no seat of the " + std::to_string(g.players.size()) +
               "-seat game";
    return {};
}

std::optional<SaveGame> SaveGame::Load(std::span<const uint8_t> b, std::string* error) {
    return RecordCodec::Decode<SaveGame>(b, error);
}

namespace {

struct JsonFailure {
    std::string message;
};

// Returns a reference into j, so the result must not outlive the document. A missing key throws
// JsonFailure, which JsonToSave catches; where only names the spot in the message.
const vm::Json& At(const vm::Json& j, const char* key, const std::string& where) {
    if (!j.is_object() || !j.contains(key)) throw JsonFailure{where + " has no \"" + key + "\""};
    return j[key];
}

int Integer(const vm::Json& j, const char* key, const std::string& where) {
    const vm::Json& v = At(j, key, where);
    // The range is tested in 64 bits before narrowing, so 2147483648 is refused instead of
    // wrapping to a negative int.
    if (!v.is_number_integer() || v.get<int64_t>() < INT_MIN || v.get<int64_t>() > INT_MAX)
        throw JsonFailure{where + "." + key + " is not an integer"};
    return static_cast<int>(v.get<int64_t>());
}

}  // namespace

// Fills only rules, internet and players; deck and saveGM stay null. One missing or mistyped
// required field rejects the whole object.
std::optional<SaveGame> SaveGame::JsonToSave(const vm::Json& obj, std::string* error) {
    try {
        SaveGame g;
        const vm::Json& config = At(obj, "config", "the game");
        const vm::Json& fame = At(config, "fameCards", "config");
        int v = Integer(fame, "Vicious Triangle", "fameCards");
        int c = Integer(fame, "The Chinatown Connection", "fameCards");
        int d = Integer(fame, "Dead Planet", "fameCards");
        int l = Integer(fame, "Lady of the West", "fameCards");
        SaveRules rules;
        // 199 is kept as the target, while 200 and above become INT_MAX, which the rules record
        // reads as no target.
        rules.victoryCount = v <= 199 ? v : INT_MAX;
        // Bit 0 is the no-adverts flag, bit 1 the round-limit flag: a round-limit game without
        // adverts (3) keeps its adverts off.
        rules.advertsDisabled = c % 2 != 0;
        rules.literaryDisabled = d == 0;
        rules.hardCore = l == 1;
        // With c = 2 the remainder is 2 and the flag is set; with c = 5 it is 1 and the flag stays
        // clear. A negative c never reaches 2.
        rules.highScore = c % 4 >= 2;  // C++ and C# both keep the sign of the dividend
        g.rules = rules;

        SaveInternet internet;
        internet.useInternet = true;
        const vm::Json& id = At(obj, "objectId", "the game");
        if (!id.is_string()) throw JsonFailure{"objectId is not a string"};
        internet.gameID = id.get<std::string>();
        g.internet = internet;

        const vm::Json& slots = At(config, "slots", "config");
        if (!slots.is_array()) throw JsonFailure{"config.slots is not an array"};
        for (size_t i = 0; i < slots.size(); ++i) {
            const vm::Json& slot = slots[i];
            std::string where = "slot " + std::to_string(i);
            // Unfilled slots are skipped without an error, so seats close up: filled slots 0 and 2
            // become players 0 and 1.
            if (!slot.is_object() || !slot.contains("filled") || slot["filled"] != true) continue;
            const vm::Json& user = At(At(slot, "player", where), "user", where + ".player");
            const vm::Json& name = At(user, "displayName", where + ".player.user");
            if (!name.is_string()) throw JsonFailure{where + ".player.user.displayName is not a string"};
            SavePlayer p;
            p.playerName = name.get<std::string>();
            p.icon = Integer(user, "avatar", where + ".player.user");
            g.players.push_back(std::move(p));
        }
        return g;
    } catch (const JsonFailure& f) {
        if (error) *error = "the backend's game object is incomplete: " + f.message;
    }
    return std::nullopt;
}

bool SaveGame::Save(const SaveGame& s) {
    std::vector<uint8_t> bytes = ToBytes(s);
    // An empty encoding counts as failure and returns before the existing save is touched.
    if (bytes.empty()) return false;
    std::string error;
    if (!vm::Files::WriteBytes(kSavePath, bytes, &error)) {
        vm::Log::Error("could not write the saved game: " + error);
        return false;
    }
    return true;
}

std::optional<SaveGame> SaveGame::Load() {
    // Having no save is normal and is not logged, unlike the read and decode failures below.
    if (!vm::Files::Exists(kSavePath)) return std::nullopt;
    auto bytes = vm::Files::ReadBytes(kSavePath);
    if (!bytes) {
        vm::Log::Warning("could not read the saved game");
        return std::nullopt;
    }
    std::string error;
    auto g = Load(*bytes, &error);
    if (!g) {
        vm::Log::Warning("the saved game cannot be read: " + error);
        return std::nullopt;
    }
    // The stream carries a null name, so it is filled in after decoding.
    if (g->fileName != Local_Save) g->fileName = Local_Save;
    return g;
}

void SaveGame::Delete() {
    if (vm::Files::Exists(kSavePath)) vm::Files::Delete(kSavePath);
}
