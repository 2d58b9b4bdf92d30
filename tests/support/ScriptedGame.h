#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/LogMaster.h"
#include "game/ScriptedPlayer.h"
#include "game/TableContext.h"
#include "game/TurnMaster.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "scenes/Scenes.h"
#include "table_ui/ConfirmOverlay.h"

// A seeded two-seat local game on the game's own scene "Main" (the rules table with its whole
// presentation, without a window), on whichever thread builds it, played by ScriptedPlayer.
class ScriptedGame {
public:
    struct Options {
        int seed = 1;
        PresentationSpeed speed = PresentationSpeed::Instant;
        bool ownEngine = false;  // the calling thread runs an engine of its own
        int victoryTarget = 20;
        int maxTurns = 400;
    };

    explicit ScriptedGame(const Options& o) : context_(ContextOptions(o)) {
        {
            // The hand-over record is process-wide: one table at a time takes its seats from it.
            std::lock_guard lock(HandOverMutex());
            Game_Single::Reset();
            Game_Single::seed = o.seed;
            Game_Single::lobbyPlayer = std::vector<std::optional<SaveLobbyPlayer>>{
                SaveLobbyPlayer{"Player 1", 0, false, vm::AIDiff::Easy},
                SaveLobbyPlayer{"Player 2", 1, false, vm::AIDiff::Easy}};
            Game_Rules::Victory_Count = o.victoryTarget;
            vm::RegisterScenes();
            loaded_ = vm::SceneManager::LoadScene("Main");
            Game_Single::Reset();
        }
        player_.emplace();
        player_->maxTurns = o.maxTurns;
        player_->answerQuestion = [] {
            if (ConfirmOverlay::instance && ConfirmOverlay::instance->Showing()) ConfirmOverlay::instance->Confirm();
        };
    }

    bool Loaded() const { return loaded_ && GameMaster::instance && TurnMaster::instance; }
    bool Over() const { return player_->Over(); }
    int turns() const { return player_->turnsPlayed; }
    long frames() const { return player_->frames; }
    ScriptedPlayer& player() { return *player_; }

    const std::vector<std::string>& Log() const { return LogMaster::instance->logList; }

    bool PlayToEnd() { return Loaded() && player_->PlayToEnd(); }
    void PlayTurn() { player_->PlayTurn(); }
    void WaitIdle() { player_->WaitIdle(); }
    void StepFrames(int n) {
        vm::Engine::Get().Step(n);
        player_->frames += n;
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
    std::optional<ScriptedPlayer> player_;
};
