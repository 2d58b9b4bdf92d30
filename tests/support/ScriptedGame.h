#pragma once
#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cards/BaseCard.h"
#include "cards/DeckMaster.h"
#include "cards/HandMaster.h"
#include "cards/PlayerAreaMaster.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "persistence/SaveGame.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TableContext.h"
#include "game/TurnMaster.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "scenes/Scenes.h"
#include "scoring/CardChoiceMaster.h"
#include "table_ui/ConfirmOverlay.h"
#include "words/DictMaster.h"

// A seeded two-seat local game played with scripted moves through the table's public operations,
// on whichever thread builds it. Each turn the seat lays the first two-letter word its hand gives
// (two printed letters, else a printed letter and a wild card standing for the second), skips
// its choices, buys the dearest offer card it can pay for and ends the turn. The moves depend only
// on the table's state, so the same seed gives the same game at any presentation speed.
class ScriptedGame {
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

    // Called at each person's turn screen instead of starting the turn at once (a test steps
    // through what the table shows there); the turn is started afterwards if it has not been.
    std::function<void(PlayerBase*)> beforeTurn;

    explicit ScriptedGame(const Options& o) : options_(o), context_(ContextOptions(o)) {
        {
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
            vm::RegisterScenes();
            loaded_ = vm::SceneManager::LoadScene("Main");
            Game_Single::Reset();
        }
        if (loaded_ && vm::DictMaster::instnace)
            for (const std::string& w : vm::DictMaster::instnace->loadedDict()) words_.insert(Lower(w));
    }

    bool Loaded() const { return loaded_ && GameMaster::instance && TurnMaster::instance; }
    bool Over() const { return GameMaster::instance && GameMaster::instance->gameOver; }
    int turnsPlayed = 0;
    int frames = 0;

    const std::vector<std::string>& Log() const { return LogMaster::instance->logList; }

    // Plays turns until the game ends (or the turn limit); returns whether it ended.
    bool PlayToEnd() {
        while (Loaded() && !Over() && turnsPlayed < options_.maxTurns) PlayTurn();
        return Over();
    }

    // One whole turn of the seat whose turn start is showing.
    void PlayTurn() {
        TurnMaster* tm = TurnMaster::instance;
        WaitIdle();
        // Computer seats play by themselves: on to the next person's turn screen.
        WaitUntil([this, tm] {
            PlayerBase* s = tm->GetPlayerTurn();
            return Over() || (s && !s->ai && !s->turn && !Busy());
        });
        if (Over()) return;
        PlayerBase* seat = tm->GetPlayerTurn();
        if (beforeTurn) beforeTurn(seat);
        if (seat && !seat->turn) tm->TurnStartScreenClick();
        WaitIdle();
        if (seat && seat->currentPhase == PlayerPhases::Main && LayWord(seat)) {
            PlayerAreaMaster::instance->SubmitWord();
            WaitIdle();
            if (seat->currentPhase == PlayerPhases::Choices && CardChoiceMaster::instance())
                CardChoiceMaster::instance()->FinishChocies();
            WaitUntil([seat] { return seat->currentPhase != PlayerPhases::Score && seat->currentPhase != PlayerPhases::Choices; });
        }
        if (seat && seat->currentPhase == PlayerPhases::Buy) Buy(seat);
        if (seat && seat->turn) {
            tm->PlayerTurnEnd();
            if (ConfirmOverlay::instance && ConfirmOverlay::instance->Showing()) ConfirmOverlay::instance->Confirm();
        }
        ++turnsPlayed;
        WaitIdle();
    }

    void StepFrames(int n) {
        vm::Engine::Get().Step(n);
        frames += n;
    }

    // Steps frames until nothing the table shows is still running.
    void WaitIdle() {
        WaitUntil([this] { return !Busy(); });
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

    static std::string Lower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    bool Busy() const {
        if (TurnMaster::instance && TurnMaster::instance->PauseRunning()) return true;
        if (GameMaster::instance)
            for (PlayerBase* p : GameMaster::instance->allPlayers)
                if (p->playerDeck->Reshuffling()) return true;
        return false;
    }

    void WaitUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            vm::Engine::Get().Step(1);
            ++frames;
        }
    }

    bool IsWord(const std::string& w) const { return words_.count(Lower(w)) > 0; }

public:
    // Lays the first two-letter word the seat's hand gives into the play area; false when none.
    bool LayWord(PlayerBase* seat) {
        std::vector<BaseCard*> hand = seat->handMaster->hand;
        for (size_t i = 0; i < hand.size(); ++i)
            for (size_t j = 0; j < hand.size(); ++j)
                if (i != j && IsWord(hand[i]->letter + hand[j]->letter)) return Lay(seat, hand[i], hand[j], "");
        for (size_t i = 0; i < hand.size(); ++i)
            for (size_t j = 0; j < hand.size(); ++j) {
                if (i == j) continue;
                for (char l = 'A'; l <= 'Z'; ++l)
                    if (IsWord(hand[i]->letter + std::string(1, l))) return Lay(seat, hand[i], hand[j], std::string(1, l));
            }
        return false;
    }

private:
    bool Lay(PlayerBase* seat, BaseCard* first, BaseCard* second, const std::string& wildLetter) {
        seat->handMaster->Clicked(first);
        seat->handMaster->Clicked(second);
        if (!wildLetter.empty()) {
            second->SetWildLetter(wildLetter);
            second->SetWildWithoutOverlay(true);
        }
        return PlayerAreaMaster::instance->heldList.size() == 2;
    }

    void Buy(PlayerBase* seat) {
        DeckMaster* dm = DeckMaster::instance;
        if (!dm) return;
        BaseCard* best = nullptr;
        for (BaseCard* c : dm->displayedCards)
            if (c->cost <= seat->playerStats->currentMoney && (!best || c->cost > best->cost)) best = c;
        if (best) dm->DragClick(best);
        WaitIdle();
    }

    Options options_;
    TableContext context_;
    bool loaded_ = false;
    std::set<std::string> words_;
};
