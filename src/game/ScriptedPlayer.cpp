/*
 * Plays human seats automatically by calling the same table operations a person's clicks would
 * reach, and steps the engine itself until each result has settled. A turn goes from the start
 * screen to laying a word, submitting it, finishing the choices, buying at most one card and
 * ending the turn. Words come from a search of the hand when a difficulty is set, otherwise from
 * two-card combinations, the second card turned wild if need be. Since waits are bounded and can
 * run out, later steps look at the seat's phase again before acting.
 */
#include "game/ScriptedPlayer.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "cards/BaseCard.h"
#include "cards/DeckMaster.h"
#include "cards/HandMaster.h"
#include "cards/PlayerAreaMaster.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Engine.h"
#include "scoring/CardChoiceMaster.h"
#include "words/AIWordLookup.h"
#include "words/DictMaster.h"

namespace {
// The cast matters: std::tolower is undefined for negative values, which a plain char can hold.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

bool ScriptedPlayer::Over() const { return GameMaster::instance && GameMaster::instance->gameOver; }

// Returns false when it stopped at maxTurns or because a master is gone, true only if the game
// really ended.
bool ScriptedPlayer::PlayToEnd() {
    while (GameMaster::instance && TurnMaster::instance && !Over() && turnsPlayed < maxTurns) PlayTurn();
    return Over();
}

void ScriptedPlayer::PlayTurn() {
    TurnMaster* tm = TurnMaster::instance;
    WaitIdle();
    // Computer seats play by themselves: on to the next person's turn screen.
    WaitUntil([this, tm] {
        // Busy does not cover a computer seat's turn, so this waits separately until a human seat
        // is up whose turn has not begun.
        PlayerBase* s = tm->GetPlayerTurn();
        return Over() || (s && !s->ai && !s->turn && !Busy());
    });
    // The game can end during the computer turns just waited for; such a call is not counted in
    // turnsPlayed.
    if (Over()) return;
    PlayerBase* seat = tm->GetPlayerTurn();
    if (beforeTurn) beforeTurn(seat);
    // The turn flag is read after beforeTurn, so a callback that already started the turn does not
    // cause a second start.
    if (seat && !seat->turn) tm->TurnStartScreenClick();
    WaitIdle();
    if (seat && seat->currentPhase == PlayerPhases::Main && LayWord(seat)) {
        PlayerAreaMaster::instance->SubmitWord();
        WaitIdle();
        if (seat->currentPhase == PlayerPhases::Choices && CardChoiceMaster::instance())
            CardChoiceMaster::instance()->FinishChocies();
        // Scoring may outlast the idle wait, and buying is only attempted once the seat has moved
        // on to Buy.
        WaitUntil(
            [seat] { return seat->currentPhase != PlayerPhases::Score && seat->currentPhase != PlayerPhases::Choices; });
    }
    if (seat && seat->currentPhase == PlayerPhases::Buy) Buy(seat);
    // Spending the last coin in Buy ends the turn by itself, so it is ended here only if it is
    // still running.
    if (seat && seat->turn) {
        tm->PlayerTurnEnd();
        if (answerQuestion) answerQuestion();
    }
    // Turns without a word count too, which keeps PlayToEnd bounded by maxTurns.
    ++turnsPlayed;
    WaitIdle();
}

void ScriptedPlayer::WaitIdle() {
    WaitUntil([this] { return !Busy(); });
}

bool ScriptedPlayer::Busy() const {
    if (TurnMaster::instance && TurnMaster::instance->PauseRunning()) return true;
    if (GameMaster::instance)
        for (PlayerBase* p : GameMaster::instance->allPlayers)
            if (p->playerDeck->Reshuffling()) return true;
    return false;
}

// The condition is tested before each step, so one that already holds costs no frames. After 20000
// steps it gives up without reporting it.
void ScriptedPlayer::WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 20000 && !done(); ++i) {
        vm::Engine::Get().Step(1);
        ++frames;
    }
}

bool ScriptedPlayer::IsWord(const std::string& w) const {
    // The list is lower case, as the dictionary check compares.
    return vm::DictMaster::instnace && vm::DictMaster::instnace->Contains(Lower(w));
}

// Lays the longest dictionary word that needs no wild card; among equal lengths the first found
// wins. The caller must have checked that difficulty is set, because it is dereferenced here.
bool ScriptedPlayer::LaySearched(PlayerBase* seat) {
    const std::vector<BaseCard*> hand = seat->handMaster->hand;
    std::vector<std::string> letters;
    for (const BaseCard* c : hand) letters.push_back(Lower(c->letter));
    vm::AIWordLookup::SetUp();
    const std::vector<vm::AIWordLookup::WordInfo> words =
        vm::AIWordLookup::ExhustaveWordFinder(letters, vm::AIWordLookup::GetFinder(*difficulty));
    const vm::AIWordLookup::WordInfo* best = nullptr;
    std::string bestWord;
    for (const vm::AIWordLookup::WordInfo& w : words) {
        if (std::find(w.wild.begin(), w.wild.end(), true) != w.wild.end()) continue;
        std::string text;
        for (const std::string& l : w.letters) text += l;
        if ((!best || w.letters.size() > best->letters.size()) && IsWord(text)) {
            best = &w;
            bestWord = text;
        }
    }
    if (!best) return false;
    // Each position to a hand card of that letter not laid yet, touched in the word's order.
    std::vector<BaseCard*> layout;
    // Marks cards already taken, so repeated letters use different cards: for "noon" from the hand
    // n, o, t, o, n the positions become 0, 1, 3, 4.
    std::vector<bool> used(hand.size(), false);
    for (const std::string& l : best->letters) {
        size_t i = 0;
        while (i < hand.size() && (used[i] || Lower(hand[i]->letter) != l)) ++i;
        // No card has been touched yet at this point, so giving up leaves the table as it was.
        if (i == hand.size()) return false;
        used[i] = true;
        layout.push_back(hand[i]);
    }
    for (BaseCard* c : layout) seat->handMaster->Clicked(c);
    return PlayerAreaMaster::instance->heldList.size() == layout.size();
}

bool ScriptedPlayer::LayWord(PlayerBase* seat) {
    if (difficulty && LaySearched(seat)) return true;
    std::vector<BaseCard*> hand = seat->handMaster->hand;
    for (size_t i = 0; i < hand.size(); ++i)
        for (size_t j = 0; j < hand.size(); ++j)
            if (i != j && IsWord(hand[i]->letter + hand[j]->letter)) return Lay(seat, hand[i], hand[j], "");
    // No two cards form a word as they are, so the second becomes wild. The test depends only on
    // the first card and the tried letter; the inner index merely supplies another card, which is
    // why a single-card hand lays nothing.
    for (size_t i = 0; i < hand.size(); ++i)
        for (size_t j = 0; j < hand.size(); ++j) {
            if (i == j) continue;
            for (char l = 'A'; l <= 'Z'; ++l)
                if (IsWord(hand[i]->letter + std::string(1, l))) return Lay(seat, hand[i], hand[j], std::string(1, l));
        }
    return false;
}

// An empty wildLetter leaves both cards with their own letters. Success means the area holds
// exactly two cards, so it also fails if others were already lying there.
bool ScriptedPlayer::Lay(PlayerBase* seat, BaseCard* first, BaseCard* second, const std::string& wildLetter) {
    seat->handMaster->Clicked(first);
    seat->handMaster->Clicked(second);
    if (!wildLetter.empty()) {
        second->SetWildLetter(wildLetter);
        second->SetWildWithoutOverlay(true);
    }
    return PlayerAreaMaster::instance->heldList.size() == 2;
}

// Picks the dearest card the seat can afford, the first one on a tie: with 6 coins and costs 3, 5,
// 5, 8 it takes the first 5.
void ScriptedPlayer::Buy(PlayerBase* seat) {
    DeckMaster* dm = DeckMaster::instance;
    if (!dm) return;
    BaseCard* best = nullptr;
    for (BaseCard* c : dm->displayedCards)
        if (c->cost <= seat->playerStats->currentMoney && (!best || c->cost > best->cost)) best = c;
    if (best) dm->DragClick(best);
    WaitIdle();
}
