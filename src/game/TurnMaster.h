#pragma once
#include <functional>
#include <string>

#include "platform/Behaviour.h"
#include "platform/CallbackList.h"

namespace vm {
class Node;
class Label;
class Button;
}  // namespace vm

class PlayerBase;

// Moves the turn from seat to seat: turn-start screen, end-of-turn request and its guards, the
// pause after a human turn, the wrap of the turn order and the end of the game.
class TurnMaster : public vm::Behaviour {
public:
    static inline thread_local TurnMaster* instance = nullptr;

    explicit TurnMaster(vm::Node* tableRoot);
    ~TurnMaster() override;

    int playersTurn = 0;
    float endTurnDelay = 1.0f;
    float currentEndTurnDelay = 0;
    bool blockPlayerEndTurn = false;
    bool waitOnTurnEnd = false;
    // An online game's person has ended a turn at this table: no other person's turn starts here.
    bool onlineTurnEnded = false;

    vm::Label* roundText = nullptr;
    // The plain turn-start screen used until the replay viewer takes it over.
    vm::Node* turnStartPanel = nullptr;
    vm::Label* turnStartText = nullptr;
    vm::Button* turnStartButton = nullptr;
    // Why the last turn ended, when it ended by itself; shown under the turn-start screen's
    // greeting, cleared when the next turn starts.
    std::string turnEndNote;
    vm::Label* turnEndNoteText = nullptr;
    // On the turn-start screen while the game's last round runs (GameMaster::LastTurnNote).
    vm::Label* lastTurnText = nullptr;

    vm::CallbackList<> EndTurnEvent;
    // Just before EndTurnEvent, when the turn's prestige is final (the replay recorder stores it).
    vm::CallbackList<> TurnScoredEvent;
    vm::CallbackList<PlayerBase*> PlayerTurnStartEvent;
    vm::CallbackList<> GameEndEvent;

    // Places where later parts of the table join the turn cycle. Each is optional.
    struct Hooks {
        std::function<void()> clearPlayArea;          // play area to discard / timeless classics
        // After every turn; an online game uploads the turn unless the seat that ended was a
        // computer seat (the argument).
        std::function<void(bool endedSeatWasComputer)> saveGame;
        std::function<bool()> showTurnStartScreen;    // replay viewer; false = not handled
        std::function<void()> showEndOfGame;          // end-of-game display
        std::function<void()> settleLiterary;         // literary award
        std::function<void()> deleteLocalSave;        // local game over
        std::function<void(bool final)> uploadOnline; // online game saved without leaving the table
    } hooks;

    PlayerBase* GetPlayerTurn() const;
    void FirstTurn();
    void LoadStart();
    void TurnStartScreenShow();
    // Shows or hides the last round's line on the turn-start screen.
    void ShowLastTurnNote();
    void TurnStartScreenClick();
    void NextPlayersTurn();
    void PlayerTurnEnd();
    bool CheckPlayerTurnEnd(PlayerBase* p);
    void BypassPlayerTurnEnd();
    void WaitOnEndScreen();
    void EndTurnDelayFinished();
    void GameOver();
    bool PreviousPlayerAI() const;
    bool NextPlayerHuman() const;
    bool NextPlayerAI(int pos) const;
    void SetRoundText();

    void FixedUpdate() override;
    bool PauseRunning() const { return pauseRunning_; }
    // A person has ended the turn and it ends once their deck is reshuffled.
    bool EndingAfterReshuffle() const { return endAfterReshuffle_; }

private:
    bool endAfterReshuffle_ = false;  // a person ended the turn while the deck reshuffles
    bool PreviousPlayerAIAt(int pos) const;
    // The pause runs from the end of a human turn until EndTurnDelayFinished, even with a zero
    // delay (which then passes the turn on at the next fixed step).
    bool pauseRunning_ = false;
};
