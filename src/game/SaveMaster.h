#pragma once
#include "platform/PartName.h"
#include <functional>
#include <optional>

#include "persistence/ReplaySave.h"
#include "persistence/SaveGame.h"

// Saves the game after every turn: the local file for a local game, an upload for an online one.
// One per table.
class SaveMaster {
public:
    static inline thread_local SaveMaster* instnace = nullptr;

    SaveMaster();
    ~SaveMaster();
    SaveMaster(const SaveMaster&) = delete;
    SaveMaster& operator=(const SaveMaster&) = delete;

    // The whole table as a saved game: seats in turn order, supply, rules, game master, replays,
    // online record, log and literary award.
    SaveGame GetSave() const;
    // After a turn has ended and the turn pointer has moved on. Nothing in the tutorial; an online
    // game uploads after a human seat's turn, once the computer seats that follow it have played;
    // a local game writes the file.
    void Save(bool endedSeatWasComputer);
    // A local game has ended: the file goes, so a finished game cannot be resumed. The tutorial
    // leaves the player's own saved game alone.
    void DeleteLocalSave();

    struct Hooks {
        std::function<void(const SaveGame&)> sendSave;               // online upload
    } hooks;

    // Replays as loaded, handed on unchanged while no replay recorder takes them over.
    std::optional<ReplaySave> carriedReplays;
    bool onlinePending = false;  // a human seat's turn waits for the computer seats after it
    int localSaves = 0;  // files written by this table
    bool lastSaveFailed = false;
};

template <>
struct vm::PartNameOf<SaveMaster> {
    static SaveMaster*& Slot() { return SaveMaster::instnace; }
};
