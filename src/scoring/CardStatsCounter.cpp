/*
 * Turns an accepted word into a queue of scoring effects and applies them one at a time while the
 * turn moves through Choices, Score and Buy. ScoreCards gathers the effects, separates those the
 * player must decide on, and hands these to CardChoiceMaster. StartScoring then enters
 * ScoreNextCard, which gives ScoringMaster one effect, is called back for the next, and ends in
 * FinishScoringCards once the queue is empty. The scoring flag links the steps: ScoreCards sets
 * it, StartScoring and ScoreNextCard stop without it, and finishing or abandoning clears it.
 */
#include "scoring/CardStatsCounter.h"

#include "game/TablePresentation.h"

#include <algorithm>
#include <string>

#include "cards/BaseCard.h"
#include "cards/CardPool.h"
#include "cards/HandMaster.h"
#include "cards/PlayerDeck.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Log.h"
#include "scoring/CardChoiceMaster.h"
#include "scoring/ScoringMaster.h"
#include "cards/HandHolder.h"

namespace {
PlayerBase* TurnSeat() { return TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr; }

void GameLog(const std::string& line) {
    if (LogMaster::instance) LogMaster::instance->AddLog(line);
}
}  // namespace

CardStatsCounter::CardStatsCounter() {
    if (TurnMaster::instance) {
        endTurnTarget_ = TurnMaster::instance;
        // The subscription captures this, so the destructor has to remove it. It is made only if a
        // TurnMaster already exists when the counter is built.
        TurnMaster::instance->EndTurnEvent.Add([this] { AbandonScoring(); }, this, "AbandonScoring");
    }
}

CardStatsCounter::~CardStatsCounter() {
    // Unsubscribes only while the TurnMaster from construction is still the current one; comparing
    // pointers avoids calling into one that has been replaced or is gone.
    if (endTurnTarget_ && TurnMaster::instance == endTurnTarget_) TurnMaster::instance->EndTurnEvent.RemoveTarget(this);
}

bool CardStatsCounter::CardEffectToChoice(CardEffectEnum p) {
    switch (p) {
        case CardEffectEnum::Double:
        case CardEffectEnum::Jail:
        case CardEffectEnum::Uncover:
        case CardEffectEnum::SacMoney:
        case CardEffectEnum::SacVic:
        case CardEffectEnum::Trash:
        case CardEffectEnum::Romance: return true;
        default: return false;
    }
}

// Picks the choice effects that still go through the queue after the player has decided. Double,
// Jail, Uncover and Romance return false unless they sit in an or-effect, so ScoreCards leaves
// them to the choice step alone.
bool CardStatsCounter::CheckScoreEffect(const ScoringEffect& e) {
    if (e.orEffect) return true;
    CardEffectEnum k = e.Kind();
    return k == CardEffectEnum::SacMoney || k == CardEffectEnum::SacVic || k == CardEffectEnum::Trash;
}

bool CardStatsCounter::IsChoiceEffect(const ScoringEffect& e) { return e.orEffect || CardEffectToChoice(e.Kind()); }

void CardStatsCounter::CollectEffects(BaseCard* card, std::vector<ScoringEffectPtr>& out) {
    // Both loops bind by reference, so the address passed on is that of the card's own entry and
    // not of a loop copy.
    for (GainCardEffect& g : card->gainEffects) out.push_back(std::make_shared<ScoringEffect>(card, &g, false));
    for (ORCardEffect& o : card->orEffects) out.push_back(std::make_shared<ScoringEffect>(card, &o, true));
}

void CardStatsCounter::ScoreCards(const std::vector<BaseCard*>& b) {
    PlayerBase* seat = TurnSeat();
    if (!seat) {
        vm::Log::Info("CardStatsCounter: no seat is taking its turn");
        return;
    }
    seat->ChangePhase(PlayerPhases::Choices);
    currentCards = b;
    currentPlayer = seat;
    scoring = true;

    std::vector<ScoringEffectPtr> collected;
    for (BaseCard* card : b) {
        if (!card || card->owner != currentPlayer) continue;  // an opponent's classic only lends its letter
        if (ICardFaceLines::instance) ICardFaceLines::instance->ClearHighlights(card);
        CollectEffects(card, collected);
    }
    if (hooks.persistentCards) {
        for (BaseCard* card : hooks.persistentCards()) {
            if (!card || !card->owner || card->owner->ID != currentPlayer->ID) continue;
            if (std::find(b.begin(), b.end(), card) != b.end()) continue;  // already collected from the word
            CollectEffects(card, collected);
        }
    }

    // An effect can land in both choices and toScore. With a plain gain G, a Trash T and a Double
    // D collected in that order, choices is T, D, others is G, and the queue is G, T, so scoring
    // keeps the collected order while allScoringEffects becomes T, D, G.
    std::vector<ScoringEffectPtr> choices;
    std::vector<ScoringEffectPtr> others;
    std::vector<ScoringEffectPtr> toScore;
    for (const ScoringEffectPtr& e : collected) {
        if (IsChoiceEffect(*e)) {
            choices.push_back(e);
            if (CheckScoreEffect(*e)) toScore.push_back(e);
        } else {
            others.push_back(e);
            toScore.push_back(e);
        }
    }
    choiceEffects = choices;
    nonChoiceEffects = others;
    std::vector<ScoringEffectPtr> all = choices;
    all.insert(all.end(), others.begin(), others.end());
    allScoringEffects = std::move(all);
    scoreQueue.clear();
    for (const ScoringEffectPtr& e : toScore) scoreQueue.push_back(e);

    // All lists and the queue are stored before this point, because scoring may start from here;
    // without a choice master it starts at once.
    if (CardChoiceMaster::instance())
        CardChoiceMaster::instance()->AddChoices(choiceEffects);
    else
        StartScoring();
}

void CardStatsCounter::StartScoring() {
    if (!scoring || !currentPlayer) {
        vm::Log::Info("CardStatsCounter: no word to score");
        return;
    }
    currentPlayer->ChangePhase(PlayerPhases::Score);
    if (hooks.setButtonText) hooks.setButtonText(2);
    if (hooks.showEndTurnButton) hooks.showEndTurnButton(false);
    CardsCountedEvent.Invoke(hooks.playAreaCards ? hooks.playAreaCards() : currentCards);
    ScoreNextCard();
}

void CardStatsCounter::ScoreNextCard() {
    // Effects whose card is not shown complete inside ScoreEffect; a loop (not recursion through
    // the callback) keeps a long queue of those from growing the stack.
    if (inScoreEffect_) {
        // Reached when the callback fires while ScoreEffect is still running. Setting the flag
        // makes the outer loop take another round instead of nesting a call.
        pendingNext_ = true;
        return;
    }
    do {
        pendingNext_ = false;
        if (!scoring) return;
        ScoringEffectPtr next;
        while (!scoreQueue.empty()) {
            ScoringEffectPtr e = scoreQueue.front();
            scoreQueue.pop_front();
            // The combination is judged when the effect's turn comes, after the choices, not when
            // it was collected. A failing effect is dropped and the search goes on to the next.
            if (CheckThemeEffect(*e)) {
                next = e;
                break;
            }
            vm::Log::Info("Card Effect: Canceled Due to no other theme found");
        }
        if (!next) {
            FinishScoringCards();
            return;
        }
        if (!ScoringMaster::instnace()) {
            vm::Log::Error("CardStatsCounter: no effect applier on this table");
            // In a do-while, continue jumps to the condition, so the flag must be true here or the
            // loop would end with effects still queued. This effect is skipped, and the turn still
            // reaches FinishScoringCards.
            pendingNext_ = true;
            continue;
        }
        inScoreEffect_ = true;
        // If the callback comes later, pendingNext_ stays false, the loop ends, and that later
        // call starts a new one with inScoreEffect_ already cleared.
        ScoringMaster::instnace()->ScoreEffect(next, [this] { ScoreNextCard(); });
        inScoreEffect_ = false;
    } while (pendingNext_);
}

void CardStatsCounter::FinishScoringCards() {
    scoring = false;
    // Runs before the event, so listeners find the sacrificed cards already gone from
    // currentCards.
    FinishedScoringTrashSac();
    vm::Log::Info("Scoring Finished");
    ScoreFinishedEvent.Invoke();
    if (!currentPlayer) return;
    currentPlayer->ChangePhase(PlayerPhases::Buy);
    const std::string who = currentPlayer->GetPlayerString();
    GameLog(who + "Finished Scoring");
    GameLog(who + "Gains: " + std::to_string(currentPlayer->playerStats->currentMoney) + " Cents");
    GameLog(who + "Gains: " + std::to_string(currentPlayer->playerStats->turnVictoryPoints) + " Victory Points");
    if (hooks.setButtonText) hooks.setButtonText(1);
}

void CardStatsCounter::FinishedScoringTrashSac() {
    if (!allScoringEffects) return;
    std::vector<BaseCard*> leaving;
    for (const ScoringEffectPtr& e : *allScoringEffects) {
        if (!e->choiceFinished) continue;
        if (e->Kind() != CardEffectEnum::SacMoney && e->Kind() != CardEffectEnum::SacVic) continue;
        // A card with two finished sacrifice effects is listed once, since it must be destroyed
        // only once.
        if (std::find(leaving.begin(), leaving.end(), e->card) == leaving.end()) leaving.push_back(e->card);
    }
    // Every holder lets go of the card before it is destroyed, because they keep plain pointers to
    // it. Without a CardPool the card is only deactivated.
    for (BaseCard* card : leaving) {
        if (PlayerBase* owner = card->owner) {
            if (owner->playerDeck) owner->playerDeck->RemoveCard(card);
            if (owner->handMaster) owner->handMaster->RemoveCard(card);
        }
        if (card->handHolder) card->handHolder->RemoveCard(card);
        if (hooks.removeFromPlayArea) hooks.removeFromPlayArea(card);
        if (card->persistantActive && hooks.removeFromPersistent) hooks.removeFromPersistent(card);
        std::erase(currentCards, card);
        if (CardPool::instance)
            CardPool::instance->DestroyCard(card);
        else
            card->SetActive(false);
    }
}

void CardStatsCounter::AbandonScoring() {
    // The turn cannot end while the queue is applied, so this is the Choices phase (or a word
    // taken back with undo).
    if (!scoring || !currentPlayer || currentPlayer->currentPhase == PlayerPhases::Score) return;
    // With the flag down and the queue empty, a late StartScoring call returns without applying
    // anything.
    scoring = false;
    scoreQueue.clear();
    if (CardChoiceMaster::instance()) CardChoiceMaster::instance()->ClearOutlines();
    vm::Log::Info("CardStatsCounter: turn ended during choices, word not scored");
}

// Gives the card's choice effects first, following the order of allScoringEffects, and an empty
// list before the first word.
std::vector<ScoringEffectPtr> CardStatsCounter::GetCardScoringEffects(const BaseCard* b) const {
    std::vector<ScoringEffectPtr> r;
    if (!allScoringEffects) return r;
    for (const ScoringEffectPtr& e : *allScoringEffects)
        if (e->card == b) r.push_back(e);
    return r;
}

// A neighbour counts only if it has the same owner as the card itself. In a word A, B, C where C
// belongs to another seat, B gets A and null, and C gets none.
std::optional<std::array<BaseCard*, 2>> CardStatsCounter::GetAdjcentCards(const BaseCard* b) const {
    auto it = std::find(currentCards.begin(), currentCards.end(), b);
    const size_t pos = it == currentCards.end() ? 0 : static_cast<size_t>(it - currentCards.begin());
    if (currentCards.empty()) return std::nullopt;
    const BaseCard* at = currentCards[pos];
    std::array<BaseCard*, 2> r{nullptr, nullptr};
    if (pos > 0 && currentCards[pos - 1]->owner == at->owner) r[0] = currentCards[pos - 1];
    if (pos + 1 < currentCards.size() && currentCards[pos + 1]->owner == at->owner) r[1] = currentCards[pos + 1];
    if (!r[0] && !r[1]) return std::nullopt;
    return r;
}

// An effect without a combination passes. Otherwise a different card must supply a non-wild effect
// of the same theme; two effects on one card do not satisfy each other. Classics in play count
// too, as their effects are in the list.
bool CardStatsCounter::CheckThemeEffect(const ScoringEffect& effect) const {
    if (!allScoringEffects || !effect.Combo()) return true;
    return std::any_of(allScoringEffects->begin(), allScoringEffects->end(), [&](const ScoringEffectPtr& e) {
        return !e->wild && e->theme == effect.theme && e->card != effect.card;
    });
}

// Works from the cards themselves, so it needs no collected effects; the partner must be non-wild,
// belong to p and be another card.
bool CardStatsCounter::CheckThemeEffect(const ScoringEffect& effect, const std::vector<BaseCard*>& b,
                                        const PlayerBase* p) {
    if (!effect.Combo()) return true;
    return std::any_of(b.begin(), b.end(), [&](const BaseCard* c) {
        return c && !c->wild && c->owner == p && c->theme == effect.theme && c != effect.card;
    });
}
