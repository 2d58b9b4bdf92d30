#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The table parts the games' tests reach for.
#include "cards/BaseCard.h"
#include "cards/DeckMaster.h"
#include "cards/HandMaster.h"
#include "cards/PlayerAreaMaster.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/PlayerStats.h"
#include "scoring/CardChoiceMaster.h"
#include "words/DictMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/ScriptedPlayer.h"
#include "game/TableContext.h"
#include "game/TurnMaster.h"
#include "persistence/SaveGame.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "support/OwnDataFolder.h"

// A seeded local game on a table that `openTable` opens (true when it did), on whichever thread
// builds it, played by ScriptedPlayer; `answer` says yes to a question the table asks.
class ScriptedTableGame {
    // First: the references below name its fields.
    ScriptedPlayer player_;
    // Before the table and gone after it: its saves land in a folder of its own.
    OwnDataFolder data_;

public:
    struct Options {
        int seed = 1;
        PresentationSpeed speed = PresentationSpeed::Instant;
        bool ownEngine = false;  // the calling thread runs an engine of its own
        int victoryTarget = 20;
        int maxTurns = 400;
        // Seats of the lobby; none: two people. Computer seats play their own turns.
        std::vector<std::optional<SaveLobbyPlayer>> seats;
        // Resume this saved game instead of starting a new one.
        std::shared_ptr<SaveGame> resume;
    };

    ScriptedTableGame(const Options& o, const std::function<bool()>& openTable, std::function<void()> answer)
        : context_(ContextOptions(o)) {
        player_.maxTurns = o.maxTurns;
        player_.answerQuestion = std::move(answer);
        // The hand-over record is process-wide: one table at a time takes its seats from it.
        std::lock_guard lock(HandOverMutex());
        Game_Single::Reset();
        Game_Single::seed = o.seed;
        Game_Single::lobbyPlayer = o.seats;
        if (o.seats.empty())
            Game_Single::lobbyPlayer = std::vector<std::optional<SaveLobbyPlayer>>{
                SaveLobbyPlayer{"Player 1", 0, false, vm::AIDiff::Easy},
                SaveLobbyPlayer{"Player 2", 1, false, vm::AIDiff::Easy}};
        if (o.resume) Game_Single::LoadGame(o.resume);
        Game_Rules::Victory_Count = o.victoryTarget;
        loaded_ = openTable();
        Game_Single::Reset();
    }

    bool Loaded() const { return loaded_ && GameMaster::instance && TurnMaster::instance; }
    bool Over() const { return player_.Over(); }
    ScriptedPlayer& player() { return player_; }
    // Called at each person's turn screen (see ScriptedPlayer::beforeTurn).
    std::function<void(PlayerBase*)>& beforeTurn = player_.beforeTurn;
    int& turnsPlayed = player_.turnsPlayed;
    long& frames = player_.frames;

    const std::vector<std::string>& Log() const { return LogMaster::instance->logList; }

    bool PlayToEnd() { return Loaded() && player_.PlayToEnd(); }
    void PlayTurn() { player_.PlayTurn(); }
    void WaitIdle() { player_.WaitIdle(); }
    bool LayWord(PlayerBase* seat) { return player_.LayWord(seat); }
    void StepFrames(int n) {
        vm::Engine::Get().Step(n);
        player_.frames += n;
    }

private:
    static TableContext::Options ContextOptions(const Options& o) {
        TableContext::Options c;
        c.speed = o.speed;
        c.ownEngine = o.ownEngine;
        c.seed = o.seed;  // the table's generator (the game records the seed but does not apply it)
        return c;
    }

    static std::mutex& HandOverMutex() {
        static std::mutex m;
        return m;
    }

    TableContext context_;
    bool loaded_ = false;
};
