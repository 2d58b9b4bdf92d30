/*
 * Runs the phase in which the seat on turn answers those scoring effects that need a decision, and
 * keeps a preview of money and prestige up to date. AddChoices takes the effects; a click goes
 * through Clicked, and through MultiCallBack if a menu was needed, to ExecuteEffect, which opens
 * an overlay. The overlay's answer comes back through a confirm method, which finds its effect in
 * currentEffectExecuting and ends in ConfirmCheck. FinishChocies then hands over to
 * CardStatsCounter for the scoring. Player steps open a MoveRecorder scope first and stop if it
 * tests false.
 */
#include "scoring/CardChoiceMaster.h"

#include "game/MoveRecord.h"

#include "game/TablePresentation.h"

#include <algorithm>
#include <string>
#include <utility>

#include "cards/BaseCard.h"
#include "cards/CardPool.h"
#include "cards/DeckMaster.h"
#include "cards/GainCardEffect.h"
#include "cards/HandMaster.h"
#include "cards/ORCardEffect.h"
#include "cards/PlayerDeck.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "scoring/CardStatsCounter.h"
#include "cards/BasicCardImage.h"

namespace {
// Can be null when there is no TurnMaster, so callers test the result before using it.
PlayerBase* TurnSeat() { return TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr; }

void GameLog(const std::string& line) {
    if (LogMaster::instance) LogMaster::instance->AddLog(line);
}

// Sacrifices are the choices that can be switched on and off again; an or-effect is ruled out
// before its kind is looked at.
bool IsSacrifice(const ScoringEffect& e) {
    return !e.orEffect && (e.Kind() == CardEffectEnum::SacMoney || e.Kind() == CardEffectEnum::SacVic);
}

// Either entry may be null, and both are when the counter is missing or knows no neighbours for
// the card.
std::array<BaseCard*, 2> Adjacent(const BaseCard* card) {
    if (!CardStatsCounter::instance) return {nullptr, nullptr};
    auto adj = CardStatsCounter::instance->GetAdjcentCards(card);
    return adj ? *adj : std::array<BaseCard*, 2>{nullptr, nullptr};
}

// Distinct cards of a list of effects, in order.
std::vector<BaseCard*> CardsOf(const std::vector<ScoringEffectPtr>& a, const std::vector<ScoringEffectPtr>& b = {}) {
    // The first appearance decides the position, list a before list b. Effects on cards A, B, A
    // followed by C, B give A, B, C, so a card with several effects is counted once by the sums
    // below.
    std::vector<BaseCard*> cards;
    for (const std::vector<ScoringEffectPtr>* list : {&a, &b})
        for (const ScoringEffectPtr& e : *list)
            if (e->card && std::find(cards.begin(), cards.end(), e->card) == cards.end()) cards.push_back(e->card);
    return cards;
}
}  // namespace

CardChoiceMaster::CardChoiceMaster() {}

CardChoiceMaster::~CardChoiceMaster() {
}

// Effects on a wild card don't count. A combo effect also needs its theme condition met, and
// without a counter to ask it is treated as not met.
bool CardChoiceMaster::IsLive(const ScoringEffect& e) const {
    if (e.wild) return false;
    if (!e.Combo()) return true;
    return CardStatsCounter::instance && CardStatsCounter::instance->CheckThemeEffect(e);
}

// Tells whether answering could do anything now: Double needs a neighbour that isn't wild, Uncover
// one that is, and Trash a card in the discard pile or the hand. Other kinds, such as Jail and
// Romance, pass without a test.
bool CardChoiceMaster::CheckCardHasTargets(const ScoringEffect& s) const {
    if (s.orEffect) return true;
    switch (s.Kind()) {
        case CardEffectEnum::Double:
            for (BaseCard* c : Adjacent(s.card))
                if (c && !c->wild) return true;
            return false;
        case CardEffectEnum::Uncover:
            for (BaseCard* c : Adjacent(s.card))
                if (c && c->wild) return true;
            return false;
        case CardEffectEnum::Trash: {
            PlayerBase* seat = TurnSeat();
            if (!seat) return false;
            return !seat->playerDeck->discardList.empty() || !seat->handMaster->hand.empty();
        }
        default: return true;
    }
}

bool CardChoiceMaster::IsOpenChoice(const ScoringEffect& e) const {
    return IsLive(e) && CheckCardHasTargets(e) && !e.choiceFinished;
}

void CardChoiceMaster::AddChoices(const std::vector<ScoringEffectPtr>& effects) {
    // Starting a new list also forgets which cards were marked or uncovered, without changing
    // those cards. UndoChoices can't restore anything from the earlier list after this, so it has
    // to be called before.
    currentEffects = effects;
    marked_.clear();
    uncovered_.clear();
    multiScoringEffects.reset();
    currentEffectExecuting.reset();
    for (const ScoringEffectPtr& e : currentEffects) {
        e->card->cardMas = this;
        if (IsLive(*e) && CheckCardHasTargets(*e)) Outline(e->card, true);
    }
    // With nothing to decide the phase ends at once, without waiting for a click.
    if (CheckCardsEffectsAvalible()) FinishChocies();
    // When scoring already started, the counters show real gains; a preview would hide them.
    PlayerBase* seat = TurnSeat();
    if (seat && seat->currentPhase == PlayerPhases::Choices) RecalculateMoney();
    ResetCards();
}

// True means that no effect can be chosen, the reverse of what the name suggests; an empty list
// also gives true. Unlike CheckAllChoicesMade it ignores choiceFinished, so an answered effect
// still counts as available.
bool CardChoiceMaster::CheckCardsEffectsAvalible() const {
    return std::none_of(currentEffects.begin(), currentEffects.end(),
                        [&](const ScoringEffectPtr& e) { return IsLive(*e) && CheckCardHasTargets(*e); });
}

void CardChoiceMaster::Clicked(BaseCard* b) {
    MoveRecorder::Scope move(vm::Json{{"m", "click"}, {"at", "choice"}, {"drag", false}}, b);
    if (!move) return;
    PlayerBase* seat = TurnSeat();
    if (!seat || seat->currentPhase != PlayerPhases::Choices) {
        vm::Log::Info("Not in Choice Phase");
        return;
    }
    // Drops the previous menu, so a late answer to it is turned away by MultiCallBack instead of
    // picking from an outdated list.
    multiScoringEffects.reset();
    std::vector<ScoringEffectPtr> offered;
    for (const ScoringEffectPtr& e : currentEffects) {
        if (e->card != b || !IsLive(*e)) continue;
        // Or-effects and sacrifices stay on offer after they are answered, so the player can
        // change their mind. Other kinds are offered only while unanswered and with a target,
        // because their result, such as a trashed card, isn't reversed by a second click.
        if (e->orEffect || IsSacrifice(*e) || (!e->choiceFinished && CheckCardHasTargets(*e))) offered.push_back(e);
    }
    if (offered.size() == 1) {
        ExecuteEffect(offered.front());
    } else if (offered.size() > 1) {
        // Stored before the overlay opens because the position it reports is an index into exactly
        // this list, and CheckMultipleEffects reads it again after each answer.
        multiScoringEffects = offered;
        if (!hooks.multipleEffectOverlay) {
            vm::Log::Info("CardChoiceMaster: no menu for several effects");
            return;
        }
        hooks.multipleEffectOverlay([this](int pos) { MultiCallBack(pos); }, offered, [this] { Cancel(); }, b);
    }
}

void CardChoiceMaster::MultiCallBack(int pos) {
    MoveRecorder::Scope move(vm::Json{{"m", "multi"}, {"pos", pos}});
    if (!move) return;
    // Positions run from 0 to size - 1: with two effects on offer 0 and 1 are accepted, while -1
    // and 2 are logged and ignored.
    if (!multiScoringEffects || pos < 0 || pos >= static_cast<int>(multiScoringEffects->size())) {
        vm::Log::Info("CardChoiceMaster: no effect at that menu line");
        return;
    }
    ExecuteEffect((*multiScoringEffects)[static_cast<size_t>(pos)]);
}

std::string CardChoiceMaster::Icon(CardEffectEnum kind, int amount) const {
    // No icon set on this table: no picture; the overlay's captions name the options.
    return hooks.effectToIcon ? hooks.effectToIcon(kind, amount) : std::string();
}

// Gives an empty string for an effect that isn't an or-effect. The amounts are the printed ones,
// without any multiplier.
std::string CardChoiceMaster::OrTopText(const ScoringEffect& e) {
    const ORCardEffect* o = e.Or();
    if (!o) return {};
    return "Gain " + std::to_string(o->firstGain) + " " + CardEffectName(o->effect) + " Or " +
           std::to_string(o->secondGain) + " " + CardEffectName(o->otherEnum);
}

std::string CardChoiceMaster::SacrificeHelpText(const ScoringEffect& e) {
    const int amount = e.Gain() ? e.Gain()->amount : 0;
    // The text describes what confirming will do from the present state: an unanswered sacrifice
    // offers the removal, an answered one offers to take it back, matching the toggle in
    // Confirm().
    if (!e.choiceFinished) return "Remove this card from your deck to gain " + std::to_string(amount) + " Cents.";
    return "Dont remove this card from your deck to gain" + std::to_string(amount) + " Cents";
}

// Opens the overlay that suits the effect and returns without an answer. The pointer is taken by
// value, so the effect stays alive even if an overlay answers at once and the menu list it came
// from is replaced. A missing overlay hook is logged and the choice stays unanswered.
void CardChoiceMaster::ExecuteEffect(ScoringEffectPtr e) {
    if (!e) return;
    // Must be set before an overlay opens: the callbacks carry only the answer, not the effect it
    // belongs to.
    currentEffectExecuting = e;
    BaseCard* card = e->card;
    auto cancel = [this] { Cancel(); };
    auto missing = [](const char* which) { vm::Log::Info(std::string("CardChoiceMaster: no overlay for ") + which); };

    // Tested before the switch, since an or-effect is answered by picking a side whatever its
    // kind.
    if (e->orEffect) {
        const ORCardEffect* o = e->Or();
        if (!hooks.orCardOverlay) return missing("or-effects");
        hooks.orCardOverlay([this](bool first) { OrConfirm(first); }, cancel, OrTopText(*e), card,
                            Icon(o->effect, o->firstGain), Icon(o->otherEnum, o->secondGain));
        return;
    }
    switch (e->Kind()) {
        case CardEffectEnum::Double:
        // Both kinds pick one of the two neighbours, so they share an overlay and Confirm(picked);
        // the last argument tells the overlay which of the two it is.
        case CardEffectEnum::Uncover: {
            const bool uncover = e->Kind() == CardEffectEnum::Uncover;
            if (!hooks.adjcentCardOverlay) return missing("adjacent cards");
            hooks.adjcentCardOverlay(
                card, Adjacent(card), uncover ? "Select a Card to Uncover" : "Select a Card to Double",
                uncover ? "Flip a wild card so that it may be scored in the word."
                        : "doubling a card will double the number of Victory and Money gained on the card",
                [this](BaseCard* picked) { Confirm(picked); }, cancel, uncover);
            return;
        }
        case CardEffectEnum::Jail: {
            if (!hooks.jailCardOverlay) return missing("jail");
            PlayerBase* seat = TurnSeat();
            // Null when nothing can be looked up, either because there is no seat or because the
            // table has no jail hook.
            BaseCard* jailed = hooks.jailedCard && seat ? hooks.jailedCard(seat) : nullptr;
            std::vector<BaseCard*> offer = DeckMaster::instance ? DeckMaster::instance->displayedCards : std::vector<BaseCard*>{};
            hooks.jailCardOverlay(card, jailed, offer, [this](bool jail, BaseCard* c) { JailConfirm(jail, c); }, cancel);
            return;
        }
        case CardEffectEnum::Trash: {
            if (!hooks.trashOverlay) return missing("trash");
            PlayerBase* seat = TurnSeat();
            std::vector<BaseCard*> other;
            if (seat) {
                // Offers the same two piles that CheckCardHasTargets looked at, discard pile first
                // and then the hand.
                other = seat->playerDeck->discardList;
                other.insert(other.end(), seat->handMaster->hand.begin(), seat->handMaster->hand.end());
            }
            hooks.trashOverlay([this](BaseCard* picked) { Confirm(picked); }, cancel, card, other);
            return;
        }
        case CardEffectEnum::SacMoney:
        case CardEffectEnum::SacVic:
            if (!hooks.oneChoiceOverlay) return missing("sacrifices");
            hooks.oneChoiceOverlay([this] { Confirm(); }, cancel, card, SacrificeHelpText(*e));
            return;
        case CardEffectEnum::Romance: {
            PlayerBase* owner = card->owner;
            // Romance shows three cards, so a deck of two, for example, is reshuffled first and
            // the overlay waits for the callback. A deck of three or more goes straight on.
            if (owner && owner->playerDeck->deckList.size() < 3) {
                // A second touch while this seat's deck is being shuffled would open the overlay twice.
                if (romanceWaiting_ == owner) return;
                // Set before ReShuffle is called: if the callback ran immediately, setting it
                // afterwards would leave the seat waiting for good and block later clicks.
                romanceWaiting_ = owner;
                owner->playerDeck->ReShuffle([this, owner] {
                    if (romanceWaiting_ == owner) romanceWaiting_ = nullptr;
                    RomanceCallBack();
                });
            } else {
                RomanceCallBack();
            }
            return;
        }
        default: vm::Log::Info("CardChoiceMaster: effect needs no choice"); return;
    }
}

// Reached directly or when a reshuffle completes, so it trusts nothing from the time of the click
// and checks everything again. If another kind of effect has been opened meanwhile, it leaves
// quietly.
void CardChoiceMaster::RomanceCallBack() {
    if (!currentEffectExecuting || currentEffectExecuting->Kind() != CardEffectEnum::Romance) return;
    // Called after a reshuffle too: by then the turn may have ended, or the word been taken back
    // (Undo), and the overlay would show someone the top of a deck that is not theirs to see.
    PlayerBase* owner = currentEffectExecuting->card->owner;
    PlayerBase* seat = TurnSeat();
    const bool ending = TurnMaster::instance && TurnMaster::instance->EndingAfterReshuffle();
    // The effect must also still be in currentEffects, compared by pointer: once AddChoices has
    // brought a new list, an effect from the old one no longer qualifies.
    const bool stillAsked = owner && owner == seat && seat->turn && !ending && seat->currentPhase == PlayerPhases::Choices &&
                            std::find(currentEffects.begin(), currentEffects.end(), currentEffectExecuting) !=
                                currentEffects.end();
    if (!stillAsked) {
        vm::Log::Info("CardChoiceMaster: romance no longer applies");
        return;
    }
    // This seat's own reshuffle is still running: its completion comes back here.
    if (owner->playerDeck->Reshuffling()) return;
    std::vector<BaseCard*> top;
    const auto& pile = owner->playerDeck->deckList;
    // Takes at most three cards from the front, which is the top of the pile; five cards give
    // three and two give two, so the range never runs past the end. The cards stay in the deck.
    top.assign(pile.begin(), pile.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(3, pile.size())));
    if (!hooks.romanceOverlay) {
        vm::Log::Info("CardChoiceMaster: no overlay for romance");
        return;
    }
    // There is no separate cancel callback here: closing without using the effect is reported as
    // false to RomaceConfirm.
    hooks.romanceOverlay([this](bool used) { RomaceConfirm(used); }, top);
}

void CardChoiceMaster::OrConfirm(bool b) {
    MoveRecorder::Scope move(vm::Json{{"m", "or"}, {"first", b}});
    if (!move) return;
    if (!currentEffectExecuting || !currentEffectExecuting->Or()) return;
    // The answer is stored before ConfirmCheck because the preview is computed from it. A second
    // answer simply overwrites the first, which is how a side can be changed.
    currentEffectExecuting->choiceFinished = true;
    currentEffectExecuting->Or()->firstChosen = b;
    ConfirmCheck();
}

// True puts the card in the seat's jail, false discards it from the offer and has a new card
// shown. Either answer uses up the effect, while a null card leaves it open.
void CardChoiceMaster::JailConfirm(bool b, BaseCard* card) {
    MoveRecorder::Scope move(vm::Json{{"m", "jail"}, {"jail", b}}, card);
    if (!move) return;
    if (!currentEffectExecuting || !card) return;
    currentEffectExecuting->choiceFinished = true;
    PlayerBase* seat = TurnSeat();
    const std::string who = seat ? seat->GetPlayerString() : std::string();
    if (b) {
        if (hooks.jailAddCard && seat)
            hooks.jailAddCard(seat, card);
        else
            vm::Log::Info("CardChoiceMaster: no jail on this table");
        GameLog(who + " Jails " + card->GetCardString());
    } else {
        GameLog(who + " Discards " + card->GetCardString());
        if (DeckMaster::instance) {
            DeckMaster::instance->DiscardCard(card);
            DeckMaster::instance->ShowNewCard();
        }
    }
    ConfirmCheck();
}

// Moves one card from its owner's deck to the discard pile. It doesn't finish the effect or
// refresh the preview; that is left to RomaceConfirm when the overlay closes.
void CardChoiceMaster::RomanceDiscard(BaseCard* card) {
    MoveRecorder::Scope move(vm::Json{{"m", "romanceDiscard"}}, card);
    if (!move || !card || !card->owner || !card->owner->playerDeck) return;
    card->owner->playerDeck->RemoveCardFromDeck(card);
    card->owner->playerDeck->AddCardToDiscard(card);
}

void CardChoiceMaster::RomaceConfirm(bool b) {
    MoveRecorder::Scope move(vm::Json{{"m", "romance"}, {"used", b}});
    if (!move) return;
    // Answering false leaves the effect open, so the card can be clicked again.
    if (currentEffectExecuting && b) currentEffectExecuting->choiceFinished = true;
    ConfirmCheck();
}

void CardChoiceMaster::Confirm() {
    MoveRecorder::Scope move(vm::Json{{"m", "toggle"}});
    if (!move) return;
    if (!currentEffectExecuting) return;
    ScoringEffect& e = *currentEffectExecuting;
    // A toggle, so confirming twice returns to the start. The marker follows the new state, and
    // the card itself isn't removed here.
    e.choiceFinished = !e.choiceFinished;
    if (IsSacrifice(e)) {
        if (e.choiceFinished)
            AddMarker(e.card, TrashCanMarker);
        else
            RemoveMarker(e.card, TrashCanMarker);
    }
    ConfirmCheck();
}

// Applies an answer that names a card. The effect is closed first and can't be answered again
// through Clicked, since these kinds are offered only while unfinished.
void CardChoiceMaster::Confirm(BaseCard* picked) {
    MoveRecorder::Scope move(vm::Json{{"m", "pick"}}, picked);
    if (!move) return;
    if (!currentEffectExecuting || !picked) return;
    ScoringEffect& e = *currentEffectExecuting;
    e.choiceFinished = true;
    switch (e.Kind()) {
        case CardEffectEnum::Double:
            // Doubling adds 1 to the multiplier instead of multiplying it by 2: starting from 1,
            // one Double gives 2 and a second on the same card gives 3, not 4. It reaches every
            // scoring effect the counter has for the picked card.
            if (CardStatsCounter::instance)
                for (const ScoringEffectPtr& t : CardStatsCounter::instance->GetCardScoringEffects(picked)) t->multiplyer += 1.0f;
            AddMarker(picked, DoubleMarker);
            break;
        case CardEffectEnum::Uncover:
            // Remembered before the flag is cleared, and only if the card really was wild, so that
            // UndoChoices turns back just those cards.
            if (picked->wild) uncovered_.push_back(picked);
            picked->wild = false;
            picked->ClearWildOverlayOnly();  // the card keeps showing the letter it was played as
            // The effects carry their own wild flag, which IsLive and the preview read, so it has
            // to be cleared as well as the card's. startingWild is left alone, and Mystery goes on
            // counting the card.
            if (CardStatsCounter::instance)
                for (const ScoringEffectPtr& t : CardStatsCounter::instance->GetCardScoringEffects(picked)) t->wild = false;
            AddMarker(picked, UncoverMarker);
            break;
        case CardEffectEnum::Trash: {
            PlayerBase* seat = TurnSeat();
            if (seat) {
                // The picked card may be in either pile, so removal is tried on both. This and the
                // log line come before the card is handed over below, since it may not be usable
                // after it is destroyed.
                seat->playerDeck->RemoveCard(picked);
                seat->handMaster->RemoveCard(picked);
                GameLog(seat->GetPlayerString() + " Trashed " + picked->GetCardString());
            }
            if (hooks.trashCard)
                hooks.trashCard(picked);
            else if (CardPool::instance)
                CardPool::instance->DestroyCard(picked);
            if (seat) {
                // Laid out again only after the card is gone, so neither pile is arranged with it
                // still inside.
                seat->handMaster->ResetHand();
                seat->playerDeck->ResetDiscard();
            }
            break;
        }
        default: break;
    }
    ConfirmCheck();
}

// Only the highlights are redrawn. The effect keeps its answer state, so an unanswered one can be
// clicked again.
void CardChoiceMaster::Cancel() {
    MoveRecorder::Scope move(vm::Json{{"m", "cancelChoice"}});
    if (move) ResetCards();
}

// Common end of the confirm methods. The menu check comes last because it can open a new overlay,
// which should find the preview and highlights already up to date.
void CardChoiceMaster::ConfirmCheck() {
    RecalculateMoney();
    ResetCards();
    CheckMultipleEffects();
}

// Keeps a card with several effects in play until each has an answer. With an or-effect and a
// Jail, answering Jail first leaves just the or-effect, which opens directly. Answering the
// or-effect first brings the menu back with both, as or-effects stay on offer.
void CardChoiceMaster::CheckMultipleEffects() {
    if (!multiScoringEffects || multiScoringEffects->empty()) return;
    const bool open = std::any_of(multiScoringEffects->begin(), multiScoringEffects->end(),
                                  [](const ScoringEffectPtr& e) { return !e->choiceFinished; });
    if (open) Clicked(multiScoringEffects->front()->card);
}

// Effects that aren't live or have no target don't hold this back, but a sacrifice that isn't
// taken still counts as open.
bool CardChoiceMaster::CheckAllChoicesMade() const {
    return std::none_of(currentEffects.begin(), currentEffects.end(),
                        [&](const ScoringEffectPtr& e) { return IsOpenChoice(*e); });
}

// Doesn't test for open choices: whoever calls it decides that the phase is over, and unanswered
// effects are left as they are.
void CardChoiceMaster::FinishChocies() {
    MoveRecorder::Scope move(vm::Json{{"m", "finish"}});
    if (!move) return;
    ClearOutlines();
    if (CardStatsCounter::instance) CardStatsCounter::instance->StartScoring();
}

void CardChoiceMaster::WritePreview(int money, int prestige) {
    previewMoney = money;
    previewPrestige = prestige;
    // The hook replaces the direct label update, while the stored preview values are set either
    // way.
    if (hooks.changeValueText) {
        hooks.changeValueText(money, prestige);
        return;
    }
    if (PlayerBase* seat = TurnSeat()) {
        seat->playerStats->moneyText->text = std::to_string(money);
        seat->playerStats->vitoryText->text = std::to_string(prestige);
    }
}

// Adds up the answered choices and the effects that need none, starting from zero each time, so
// changed or withdrawn answers leave nothing behind.
void CardChoiceMaster::RecalculateMoney() {
    int money = 0;
    int prestige = 0;
    for (const ScoringEffectPtr& e : currentEffects) {
        if (!IsLive(*e) || !e->choiceFinished) continue;
        if (e->orEffect) {
            const CardEffectEnum k = e->ChosenKind();
            if (k == CardEffectEnum::Coin) money += e->Multiplied(e->ChosenAmount());
            if (k == CardEffectEnum::Prestige) prestige += e->Multiplied(e->ChosenAmount());
            continue;
        }
        const int amount = e->Multiplied(e->Gain()->amount);
        // Trash and the money sacrifice pay into money, the other sacrifice into prestige. With an
        // amount of 2 and a multiplier of 2, an answered Trash adds 4 to money.
        if (e->Kind() == CardEffectEnum::Trash || e->Kind() == CardEffectEnum::SacMoney) money += amount;
        if (e->Kind() == CardEffectEnum::SacVic) prestige += amount;
    }
    if (CardStatsCounter::instance) {
        const auto& others = CardStatsCounter::instance->nonChoiceEffects;
        // Cards from both lists, each once, so a card with a choice effect counts towards
        // Adventure too.
        const std::vector<BaseCard*> cards = CardsOf(others, currentEffects);
        for (const ScoringEffectPtr& e : others) {
            if (e->wild || e->orEffect || !CardStatsCounter::instance->CheckThemeEffect(*e)) continue;
            switch (e->Kind()) {
                case CardEffectEnum::Coin: money += e->Multiplied(e->Gain()->amount); break;
                case CardEffectEnum::Prestige: prestige += e->Multiplied(e->Gain()->amount); break;
                case CardEffectEnum::Adventure:
                    // Pays 2 for each Adventure card, the effect's own card included if it has
                    // that theme, and applies no multiplier. Three such cards give 6 for one
                    // Adventure effect, and 18 if all three carry one.
                    for (const BaseCard* c : cards)
                        if (c->theme == CardThemes::Adventure) money += 2;
                    break;
                case CardEffectEnum::Mystery: {
                    // Gathers distinct cards, not effects: another card that started wild and has
                    // two effects adds 1 prestige, not 2. Going by startingWild means that
                    // uncovering a card during this phase doesn't lower the sum.
                    std::vector<BaseCard*> wilds;
                    const std::vector<ScoringEffectPtr>* lists[] = {&others, &currentEffects};
                    for (const std::vector<ScoringEffectPtr>* list : lists)
                        for (const ScoringEffectPtr& o : *list)
                            if (o->startingWild && o->card != e->card &&
                                std::find(wilds.begin(), wilds.end(), o->card) == wilds.end())
                                wilds.push_back(o->card);
                    prestige += static_cast<int>(wilds.size());
                    break;
                }
                default: break;
            }
        }
    }
    WritePreview(money, prestige);
}

// Previews a list of cards without using currentEffects: it collects fresh effects from the cards
// that belong to the seat on turn. Or-effects and choice kinds add nothing, and multipliers are
// left out.
void CardChoiceMaster::CalculateMoney(const std::vector<BaseCard*>& b) {
    PlayerBase* seat = TurnSeat();
    std::vector<ScoringEffectPtr> built;
    for (BaseCard* c : b)
        if (c && c->owner == seat) CardStatsCounter::CollectEffects(c, built);
    const std::vector<BaseCard*> cards = CardsOf(built);
    int money = 0;
    int prestige = 0;
    for (const ScoringEffectPtr& e : built) {
        if (e->wild || e->orEffect || !CardStatsCounter::CheckThemeEffect(*e, b, seat)) continue;
        switch (e->Kind()) {
            case CardEffectEnum::Coin: money += e->Gain()->amount; break;
            case CardEffectEnum::Prestige: prestige += e->Gain()->amount; break;
            case CardEffectEnum::Adventure:
                for (const BaseCard* c : cards)
                    if (c->theme == CardThemes::Adventure) money += 2;
                break;
            case CardEffectEnum::Mystery:
                // Goes by the card's present wild flag, unlike RecalculateMoney, and sees only
                // cards that yielded at least one effect.
                for (const BaseCard* c : cards)
                    if (c != e->card && c->wild) prestige += 1;
                break;
            default: break;
        }
    }
    WritePreview(money, prestige);
}

void CardChoiceMaster::Outline(BaseCard* card, bool on) {
    if (card && card->cardImage) card->cardImage->SetOutline(on);
}

// The same marker can be added more than once, as when a card is doubled twice, but the card is
// listed in marked_ just once.
void CardChoiceMaster::AddMarker(BaseCard* card, const char* marker) {
    if (!card) return;
    card->iconMarkers.emplace_back(marker);
    if (std::find(marked_.begin(), marked_.end(), card) == marked_.end()) marked_.push_back(card);
}

// Takes off a single copy and leaves the card in marked_, which does no harm because UndoChoices
// checks for the marker before removing it.
void CardChoiceMaster::RemoveMarker(BaseCard* card, const char* marker) {
    if (!card) return;
    auto it = std::find(card->iconMarkers.begin(), card->iconMarkers.end(), marker);
    if (it != card->iconMarkers.end()) card->iconMarkers.erase(it);
}

// The play area is reset first so that the highlights are drawn last, on top of its final state.
void CardChoiceMaster::ResetCards() {
    if (hooks.playAreaResetHand) hooks.playAreaResetHand();
    ResetOnlyCardMas();
}

void CardChoiceMaster::ClearOutlines() {
    if (hooks.persistentClearOutlines) hooks.persistentClearOutlines();
    for (const ScoringEffectPtr& e : currentEffects) {
        Outline(e->card, false);
        if (ICardFaceLines::instance) ICardFaceLines::instance->ClearHighlights(e->card);
        // Besides clearing, this makes the cards report to this object again.
        e->card->cardMas = this;
    }
}

// Takes back what the choices changed on the cards: markers and the wild state. Answers and
// multipliers stored in the effects stay as they are, and a trashed card isn't brought back.
void CardChoiceMaster::UndoChoices() {
    ClearOutlines();
    // Loops until no copy is left, since RemoveMarker takes only one at a time.
    for (BaseCard* c : marked_)
        for (const char* m : {DoubleMarker, UncoverMarker, TrashCanMarker})
            while (c->HasMarker(m)) RemoveMarker(c, m);
    for (BaseCard* c : uncovered_)
        if (!c->wild) c->SetWild(true);
    marked_.clear();
    uncovered_.clear();
}

// Redraws from scratch, effect by effect. An open one outlines its card and colours its line; an
// answered one only gets its line in the finished colour. A card with one of each is therefore
// outlined and shows both colours, while a live effect without a target gets nothing unless it was
// answered.
void CardChoiceMaster::ResetOnlyCardMas() {
    ClearOutlines();
    for (const ScoringEffectPtr& e : currentEffects) {
        if (!IsLive(*e)) continue;
        if (IsOpenChoice(*e)) {
            Outline(e->card, true);
            if (hooks.persistentHighlight) hooks.persistentHighlight(e->card);
            if (ICardFaceLines::instance) ICardFaceLines::instance->HighlightEffect(e->card, e->cardEffect, true, OpenColour);
        } else if (e->choiceFinished) {
            if (ICardFaceLines::instance)
                ICardFaceLines::instance->HighlightEffect(e->card, e->cardEffect, true, FinishedColour);
        }
    }
}
