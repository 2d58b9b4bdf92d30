#pragma once
#include "platform/PartName.h"
#include <functional>
#include <optional>
#include <string>

#include "persistence/ReplaySave.h"
#include "persistence/SaveGame.h"

// Reading saved games back: whether the local file can be resumed, setting aside a file that
// cannot be read, and the table's restoring of the replays. One per table; the file checks
// work without a table (the menu uses them).
class LoadMaster {
public:
    static inline thread_local LoadMaster* instnace = nullptr;

    LoadMaster();
    ~LoadMaster();
    LoadMaster(const LoadMaster&) = delete;
    LoadMaster& operator=(const LoadMaster&) = delete;

    // Why a record with a deck cannot make a table, or none when it can.
    static std::optional<std::string> Problem(const SaveGame& g);

    struct LocalSave {
        std::optional<SaveGame> game;  // a game that can be resumed
        std::string message;           // for the player when a file was there but cannot be resumed
    };
    // Reads the local file. One that exists but cannot be decoded or resumed is renamed with the
    // ".unreadable" suffix (never deleted, never overwritten) and the message says so.
    static LocalSave ReadLocalSave();
    // A saved game can be loaded: the Continue button's state.
    static bool CanContinue();
    // Hands the local saved game to the next table; false when there is none that can be resumed.
    static bool PrepareContinue(std::string* message = nullptr);

    static constexpr const char* kUnreadableSuffix = ".unreadable";
    static constexpr const char* kUnreadableMessage = "Your saved game could not be read, so it cannot be continued.";

    // The replay recorder restores the previous turns; until there is one they are carried on.
    void LoadReplays(const std::optional<ReplaySave>& r);
};

template <>
struct vm::PartNameOf<LoadMaster> {
    static LoadMaster*& Slot() { return LoadMaster::instnace; }
};
