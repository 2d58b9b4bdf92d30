#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/ReplaySave.h"
#include "persistence/SaveDeck.h"
#include "persistence/SaveGM.h"
#include "persistence/SaveInternet.h"
#include "persistence/SaveLiterary.h"
#include "persistence/SavePlayer.h"
#include "persistence/SaveRules.h"
#include "platform/Json.h"

// The root of a saved game: everything needed to rebuild a table between two turns. The same
// stream is the local save file and, in Base64, the payload of an online turn.
class SaveGame {
public:
    std::optional<std::string> fileName;  // written as null; set to Local_Save when the local file is read
    std::vector<SavePlayer> players;      // one per seat in turn order; a null array reads as empty
    std::optional<SaveDeck> deck;         // null: a new online game that has not had its first turn
    std::optional<SaveGM> saveGM;
    std::optional<SaveInternet> internet;  // null in the tutorial
    std::optional<std::vector<std::string>> logs;
    std::optional<ReplaySave> previousTurn;
    std::optional<SaveRules> rules;
    std::optional<SaveLiterary> literary;

    static constexpr const char* kClassName = "SaveGame";
    static constexpr const char* Affix = ".vmSave";
    static constexpr const char* Local_Save = "OneSaveToRuleThemAll.vmSave";
    static constexpr const char* kSaveFolder = "/Save";
    static constexpr const char* kSavePath = "/Save/OneSaveToRuleThemAll.vmSave";

    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("fileName", s.fileName);
        f("players", s.players);
        f("deck", s.deck);
        f("saveGM", s.saveGM);
        f("internet", s.internet);
        f("logs", s.logs);
        f("previousTurn", s.previousTurn);
        f("rules", s.rules);
        f("literary", s.literary);
    }
    bool operator==(const SaveGame&) const = default;
    // What in a decoded record no game can hold although the reader accepts it, because the table
    // mends it on loading (a turn pointer past the seats starts with the first seat); empty when
    // there is nothing. The save inspector reports it.
    static std::string ImpossibleContents(const SaveGame& g);

    // The stream of `g`.
    static std::vector<uint8_t> ToBytes(const SaveGame& g);
    // The stream of `g` in Base64, the online payload.
    static std::string SaveToString(const SaveGame& g);
    // Decodes an online payload; invalid Base64 or an unreadable stream gives no record.
    static std::optional<SaveGame> StringToSave(std::string_view s, std::string* error = nullptr);
    // Decodes a stream held in memory. Classes are resolved by name alone, whatever library and
    // version the stream records; a stream naming any other class is unreadable.
    static std::optional<SaveGame> Load(std::span<const uint8_t> b, std::string* error = nullptr);
    // The starting record of a new online game, from one game object of the backend.
    static std::optional<SaveGame> JsonToSave(const vm::Json& obj, std::string* error = nullptr);

    // The local save file. Save replaces it atomically: a crash leaves the old or the new game.
    static bool Save(const SaveGame& s);
    // None when there is no save file or it cannot be decoded (the file is left alone).
    static std::optional<SaveGame> Load();
    static void Delete();
};
