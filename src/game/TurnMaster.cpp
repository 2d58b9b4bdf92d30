#include "game/TurnMaster.h"

#include "platform/Image.h"

#include <string>

#include "cards/PlayerAreaMaster.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/LogMaster.h"
#include "game/MoveRecord.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/PresentationSpeed.h"
#include "game/TablePresentation.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Time.h"

TurnMaster::TurnMaster(vm::Node* tableRoot) {
    roundText = tableRoot->AddChild<vm::Label>("RoundText", "", 36);
    roundText->size = {400, 50};
    roundText->SetActive(false);
    // A backdrop, so the greeting reads clearly over the table; it takes no pointer input.
    auto* backdrop = tableRoot->AddChild<vm::Image>("TurnStartScreen");
    backdrop->color = {236, 226, 200, 255};
    backdrop->outline = 3;
    backdrop->raycastTarget = false;
    turnStartPanel = backdrop;
    turnStartPanel->size = {900, 500};
    turnStartText = turnStartPanel->AddChild<vm::Label>("TurnStartText", "", 48);
    turnStartText->size = {860, 300};
    turnStartText->localPosition = {0, 60};
    turnEndNoteText = turnStartPanel->AddChild<vm::Label>("TurnEndNote", "", 30);
    turnEndNoteText->size = {860, 44};
    turnEndNoteText->localPosition = {0, -90};
    turnEndNoteText->color = {120, 40, 30, 255};
    turnEndNoteText->wrap = false;
    turnEndNoteText->SetActive(false);
    lastTurnText = turnStartPanel->AddChild<vm::Label>("LastTurnText", "", 32);
    lastTurnText->size = {860, 44};
    lastTurnText->localPosition = {0, -40};
    lastTurnText->color = {120, 40, 30, 255};
    lastTurnText->wrap = false;
    lastTurnText->SetActive(false);
    turnStartButton = turnStartPanel->AddChild<vm::Button>("TurnStartButton", "Start");
    turnStartButton->size = {300, 90};
    turnStartButton->localPosition = {0, -170};
    turnStartButton->raycastTarget = true;
    turnStartButton->onClick.Add([this] { TurnStartScreenClick(); }, this, "TurnStartScreenClick");
    turnStartPanel->SetActive(false);
}

TurnMaster::~TurnMaster() {
}

namespace {
GameMaster* GM() { return GameMaster::instance; }
int SeatCount() { return GM() ? static_cast<int>(GM()->allPlayers.size()) : 0; }
void AddLog(const std::string& s) {
    if (LogMaster::instance) LogMaster::instance->AddLog(s);
}
}  // namespace

// Null when there is no game or playersTurn is out of range. NextPlayersTurn can push the index
// past the last seat once the game is over, so callers test the result before using it.
PlayerBase* TurnMaster::GetPlayerTurn() const {
    if (!GM() || playersTurn < 0 || playersTurn >= SeatCount()) return nullptr;
    return GM()->allPlayers[static_cast<size_t>(playersTurn)];
}

void TurnMaster::FirstTurn() { TurnStartScreenShow(); }
void TurnMaster::LoadStart() { TurnStartScreenShow(); }

void TurnMaster::TurnStartScreenShow() {
    PlayerBase* p = GetPlayerTurn();
    if (!p) return;
    if (!p->ai && onlineTurnEnded && GM() && GM()->IsOnline() && !GM()->gameOver) return;  // see NextPlayersTurn
    if (GM() && GM()->IsOnline() && (GM()->gameOver || GM()->resultOnly)) {
        // A finished online game opens on its result, not on a turn screen or replays.
        if (GM()->gameOver) return NextPlayersTurn();
        if (hooks.showEndOfGame) hooks.showEndOfGame();
        return;
    }
    if (hooks.showTurnStartScreen && hooks.showTurnStartScreen()) return;
    if (p->ai) {
        TurnStartScreenClick();
        return;
    }
    turnStartText->text = p->playerName + " Turn.\nTurn: " + std::to_string((GM() ? GM()->turnCount : 0) + 1) +
                          "\nPrestige: " + std::to_string(p->playerStats->victoryPoints);
    turnEndNoteText->text = turnEndNote;
    turnEndNoteText->SetActive(!turnEndNote.empty());
    ShowLastTurnNote();
    turnStartPanel->SetActive(true);
    turnStartPanel->SetAsLastSibling();
}

void TurnMaster::ShowLastTurnNote() {
    lastTurnText->text = GM() ? GM()->LastTurnNote() : "";
    lastTurnText->SetActive(!lastTurnText->text.empty());
}

void TurnMaster::TurnStartScreenClick() {
    MoveRecorder::Scope move(vm::Json{{"m", "start"}});
    if (!move) return;
    turnStartPanel->SetActive(false);
    // The click that started the turn does not reach the table.
    if (ITableTouch::instance) ITableTouch::instance->EatNextClick();
    NextPlayersTurn();
}

// The label is hidden at construction and appears only in High_Score games. With a Round_Limit of
// 10 and a turnCount of 3 it reads Rounds Left: 7.
void TurnMaster::SetRoundText() {
    if (!Game_Rules::High_Score || !GM()) return;
    roundText->SetActive(true);
    roundText->text = "Rounds Left: " + std::to_string(Game_Rules::Round_Limit - GM()->turnCount);
}

void TurnMaster::NextPlayersTurn() {
    if (GM() && GM()->gameOver) {
        if (hooks.showEndOfGame) hooks.showEndOfGame();
        playersTurn += 1;
        // Passed on only by the player whose turn it is to see it; a look at the result sends nothing.
        if (GM()->IsOnline() && hooks.uploadOnline && !GM()->resultOnly) hooks.uploadOnline(playersTurn >= SeatCount() - 1);
        return;
    }
    PlayerBase* p = GetPlayerTurn();
    if (!p) return;
    if (!p->ai && onlineTurnEnded && GM() && GM()->IsOnline()) {
        // One person's turn per opening of an online game: the next person plays on their own device.
        vm::Log::Info("TurnMaster: " + p->playerName + "'s turn is not started on this device");
        return;
    }
    // Kept through computer turns: it waits for the next person's turn-start screen.
    if (!p->ai) turnEndNote.clear();
    PlayerTurnStartEvent.Invoke(p);
    SetRoundText();
    p->StartTurn();
}

void TurnMaster::PlayerTurnEnd() {
    // With the wild cards of the word, if any: a timeless classic left in the play area stays in
    // play at the end of the turn only when it is not wild.
    vm::Json end{{"m", "end"}};
    if (PlayerAreaMaster::instance)
        if (vm::Json wild = PlayerAreaMaster::instance->WildLetters(); !wild.empty()) end["wild"] = std::move(wild);
    MoveRecorder::Scope move(std::move(end));
    if (!move) return;
    PlayerBase* p = GetPlayerTurn();
    if (!p) return;
    if (p->currentPhase == PlayerPhases::Score) {
        vm::Log::Info("TurnMaster: Wont end turn due to being in Score Phase");
        return;
    }
    if (blockPlayerEndTurn) return;
    if (endAfterReshuffle_) {
        vm::Log::Info("TurnMaster: the turn already ends once the reshuffle is done");
        return;
    }
    // A turn that has not started or has already ended cannot be ended (a second press during
    // the pause would end the same turn twice).
    if (p->currentPhase == PlayerPhases::End || p->currentPhase == PlayerPhases::None || !p->turn) {
        vm::Log::Info("TurnMaster: Wont end turn that is not running");
        return;
    }
    if (!CheckPlayerTurnEnd(p)) BypassPlayerTurnEnd();
}

bool TurnMaster::CheckPlayerTurnEnd(PlayerBase* p) {
    const char* question = nullptr;
    switch (p->currentPhase) {
        case PlayerPhases::Main: question = "You havn't played a word. End your turn anyway?"; break;
        case PlayerPhases::Choices:
            question = "You havn't finished scoring, Do you really want to end your Turn?";
            break;
        case PlayerPhases::Buy:
            if (p->playerStats->currentMoney > 0) question = "You still have money, End your turn anyway?";
            break;
        default: break;
    }
    if (!question) return false;
    // Without a way to ask, the turn is not ended behind the player's back.
    if (!AskPerson([this] { BypassPlayerTurnEnd(); }, nullptr, question))
        vm::Log::Info(std::string("TurnMaster: no confirmation overlay for: ") + question);
    return true;
}

void TurnMaster::BypassPlayerTurnEnd() {
    PlayerBase* p = GetPlayerTurn();
    if (!p) return;
    if (!p->ai && p->playerDeck && p->playerDeck->Reshuffling()) {
        // Ended while the deck is reshuffled: the turn ends once the cards are in place, as on a
        // table that reshuffles at once (the server replays a turn on one and must end up alike).
        if (endAfterReshuffle_) return;
        endAfterReshuffle_ = true;
        p->playerDeck->ReShuffle([this, p, serial = p->turnSerial] {
            endAfterReshuffle_ = false;
            if (GetPlayerTurn() == p && p->TurnStillRunning(serial)) BypassPlayerTurnEnd();
        });
        return;
    }
    TurnScoredEvent.Invoke();
    EndTurnEvent.Invoke();
    if (hooks.clearPlayArea) hooks.clearPlayArea();
    p->EndTurn();
    if (!p->ai && GM() && GM()->IsOnline()) onlineTurnEnded = true;
    if (GM()) GM()->VictoryCheck();
    if (waitOnTurnEnd) {
        waitOnTurnEnd = false;
        return;
    }
    // An instant table keeps the pause but not its length: the turn passes on at the next fixed step.
    currentEndTurnDelay = Presentation::Instant() ? 0.0f : endTurnDelay;
    pauseRunning_ = true;
}

void TurnMaster::WaitOnEndScreen() {
    waitOnTurnEnd = true;
    BypassPlayerTurnEnd();
}

void TurnMaster::FixedUpdate() {
    if (!pauseRunning_) return;
    currentEndTurnDelay -= static_cast<float>(vm::Time::fixedDeltaTime);
    if (currentEndTurnDelay <= 0) EndTurnDelayFinished();
}

void TurnMaster::EndTurnDelayFinished() {
    currentEndTurnDelay = 0;
    pauseRunning_ = false;
    GameMaster* gm = GM();
    if (!gm) return;
    if (PlayerBase* ended = GetPlayerTurn()) ended->HideAll();
    const bool endedWasAI = PreviousPlayerAIAt(playersTurn);
    playersTurn += 1;
    if (playersTurn >= SeatCount()) {
        playersTurn = 0;
        if (gm->victory) {
            GameOver();
            return;
        }
        gm->turnCount += 1;
        if (Game_Rules::High_Score) {
            SetRoundText();
            if (gm->turnCount >= Game_Rules::Round_Limit) {
                // An online game ends here for the first time: it takes the full ending (result
                // shown, passed on to the others), not the resend of a game already over.
                if (!gm->IsOnline()) gm->gameOver = true;
                GameOver();
                return;
            }
        }
        AddLog("Turn " + std::to_string(gm->turnCount) + " Starts");
    }
    if (hooks.saveGame) hooks.saveGame(endedWasAI);
    if (!gm->IsOnline()) {
        gm->aiPlayerTookTurn = false;
        TurnStartScreenShow();
    } else if (NextPlayerAI(playersTurn)) {
        TurnStartScreenShow();  // computer seats play on the device of the person before them
    } else if (gm->aiPlayerTookTurn && !onlineTurnEnded) {
        // Computer seats the server's latest turn left to play went first; now this device's turn.
        gm->aiPlayerTookTurn = false;
        TurnStartScreenShow();
    }
    // Otherwise a person's seat is next: that turn belongs to its own device, and this one waits
    // for the server to take the upload.
}

void TurnMaster::GameOver() {
    GameMaster* gm = GM();
    if (!gm) return;
    // The full ending runs when the game is not yet marked over, and for an offline game even if
    // it is. An online game already marked over only uploads, with true.
    if (!gm->gameOver || !gm->IsOnline()) {
        gm->gameOver = true;
        if (hooks.settleLiterary) hooks.settleLiterary();
        if (hooks.showEndOfGame) hooks.showEndOfGame();
        GameEndEvent.Invoke();
        if (!gm->IsOnline()) {
            if (hooks.deleteLocalSave) hooks.deleteLocalSave();
        } else if (hooks.uploadOnline) {
            hooks.uploadOnline(false);
        }
        return;
    }
    if (hooks.uploadOnline) hooks.uploadOnline(true);
}

bool TurnMaster::PreviousPlayerAIAt(int pos) const {
    if (!GM() || pos < 0 || pos >= SeatCount()) return false;
    return GM()->allPlayers[static_cast<size_t>(pos)]->ai;
}

bool TurnMaster::PreviousPlayerAI() const {
    int n = SeatCount();
    if (n == 0) return false;
    int prev = playersTurn == 0 ? n - 1 : playersTurn - 1;
    return PreviousPlayerAIAt(prev);
}

// Looks at the current seat, so it answers for the next player only after playersTurn has moved
// on. With no valid seat it is false, so it is not simply the opposite of NextPlayerAI.
bool TurnMaster::NextPlayerHuman() const {
    PlayerBase* p = GetPlayerTurn();
    return p && !p->ai;
}

bool TurnMaster::NextPlayerAI(int pos) const { return PreviousPlayerAIAt(pos); }
