/*
 * Runs the offer row: it draws cards from a supply of IDs, shows them, sells them and sweeps them
 * away. The supply holds only IDs in deckCards; a card object is made when its ID is drawn, and a
 * discarded card goes back to being an ID in sweptCards, which refills deckCards once that is
 * empty. displayedCards is the authority on what is on offer, and handHolder is brought in line
 * with it. A purchase passes PurchaseChecks, then ClickBypass, which removes the card, refills the
 * row and hands the card to the seat. TurnStart clears the two flags that block a sweep.
 */
#include "cards/DeckMaster.h"

#include "game/MoveRecord.h"

#include <algorithm>
#include <array>

#include "cards/BaseCard.h"
#include "cards/CardCatalogue.h"
#include "cards/CardPool.h"
#include "cards/CardTemplate.h"
#include "cards/PlayerDeck.h"
#include "cards/StaticListShuffle.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "game/SoundCue.h"
#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "cards/BasicCardImage.h"
#include "cards/CardAnimation.h"
#include "game/TablePresentation.h"
#include "cards/DeckCardHolder.h"

namespace {
void AddLog(const std::string& s) {
    if (LogMaster::instance) LogMaster::instance->AddLog(s);
}

// Keeps the card's own flag and its picture in step; a card without a picture still records the
// flag.
void SetOutline(BaseCard* c, bool on) {
    c->outlined = on;
    if (c->cardImage) c->cardImage->SetOutline(on);
}
}  // namespace

DeckMaster::DeckMaster(CardPool& p, DeckCardHolder* offerRow, vm::Node* root)
    : pool(p),
      allCards(p.catalogue.allCards),
      startingCards(p.catalogue.startingCards),
      basicDeckCards(p.catalogue.basicDeckCards),
      handHolder(offerRow),
      tableRoot(root) {
}

DeckMaster::~DeckMaster() {
}

// Null while there is no TurnMaster, so code here that reads the seat's data tests it first.
PlayerBase* DeckMaster::CurrentSeat() {
    return TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr;
}

// ---- catalogue ----

const CardTemplate* DeckMaster::GetCardPre(std::string_view id) const { return pool.GetCardPre(id); }

BaseCard* DeckMaster::CreateCard(const CardTemplate& t) { return pool.CreateCard(t); }

std::vector<const CardTemplate*> DeckMaster::GetRandomStartingCard() { return pool.GetRandomStartingCard(); }

// ---- supply ----

void DeckMaster::CreateAllCards() {
    // One ID goes in per entry of allCards, and the sweep that follows deals the first row, as
    // there may be nothing to discard yet.
    deckCards.clear();
    for (const CardTemplate* t : allCards) deckCards.push_back(t->ID);
    StaticListShuffle::Shuffle(deckCards);
    SweepDisplayed();
}

// Returns null when both supply and swept pile are empty, or when the drawn ID has no template.
// The ID leaves deckCards before the lookup, so an unknown one is not drawn again.
BaseCard* DeckMaster::DrawCard() {
    if (deckCards.empty()) {
        if (sweptCards.empty()) {
            vm::Log::Info("No Cards Left in Deck");
            return nullptr;
        }
        ReshuffleSweptCards();
    }
    const int k = vm::Random::Range(0, static_cast<int>(deckCards.size()));
    const std::string id = std::move(deckCards[static_cast<size_t>(k)]);
    deckCards.erase(deckCards.begin() + k);
    const CardTemplate* t = GetCardPre(id);
    // An ID the catalogue no longer knows (an old save) is dropped from the supply.
    return t ? CreateCard(*t) : nullptr;
}

void DeckMaster::ReshuffleSweptCards() {
    vm::Log::Info("Adding Swept Cards to Deck");
    AddLog("Shuffled Discarded Cards into Deck");
    deckCards.insert(deckCards.end(), sweptCards.begin(), sweptCards.end());
    StaticListShuffle::Shuffle(deckCards);
    sweptCards.clear();
}

void DeckMaster::ShowNewCard() {
    // Refilling here means DrawCard finds a supply that is not empty, so a null card below can
    // only come from an ID without a template. The row then stays one card short.
    if (deckCards.empty()) {
        ReshuffleSweptCards();
        if (deckCards.empty()) {
            vm::Log::Info("Out of Card to Display");
            return;
        }
    }
    BaseCard* card = DrawCard();
    if (!card) {
        vm::Log::Info("Deck Card Returned Null");
        return;
    }
    DisplayCard(card);
    SweepCheck();
}

// Also used when loading. The membership test keeps a card from being listed twice, and the scale
// set here replaces the enlarged one CreateCard gave it.
void DeckMaster::DisplayCard(BaseCard* card) {
    if (!card) return;
    if (!IsDisplayed(card)) displayedCards.push_back(card);
    card->cardMas = this;
    card->SetActive(true);
    card->ShowFace(true);
    card->localScale = Game_Single::Card_Scale;
    if (card->cardImage) card->cardImage->raycastTarget = true;
    if (ICardFaceLines::instance) ICardFaceLines::instance->DressFace(card);
    handHolder->AddCard(card);
}

void DeckMaster::RemoveFromRow(BaseCard* card) {
    std::erase(displayedCards, card);
    if (handHolder->Contains(card)) handHolder->RemoveCard(card);
    // Cleared only if it still points at this row, so a card that already belongs to another
    // holder keeps that one.
    if (card->handHolder == handHolder) card->handHolder = nullptr;
}

void DeckMaster::DiscardCard(BaseCard* card) {
    if (!card) return;
    // The ID is recorded at once, before the glide ends, so a save or a reshuffle during the glide
    // already counts it. The card object can later be reused under another ID.
    sweptCards.push_back(card->ID);
    card->persistantActive = false;
    SetOutline(card, false);
    RemoveFromRow(card);
    card->SetParent(tableRoot, true);
    card->localScale = Game_Single::Card_Scale;
    card->cardMas = nullptr;
    CardPool* p = &pool;
    // A card that is not on screen would never arrive; it leaves at once.
    if (!card->activeInHierarchy() || !card->cardAnimation) {
        p->DestroyForReuse(card);
        return;
    }
    // The card is parked for reuse only on arrival; until then it is still visible and its nodes
    // must not be handed out.
    card->cardAnimation->MoveTo(discardPos, CardAnimation::Callback([p, card] { p->DestroyForReuse(card); }), false);
}

// Unlike DiscardCard, this does not add the ID to sweptCards, so a reshuffle cannot bring the card
// back. The object stays in cards, hidden rather than given to the pool.
void DeckMaster::DiscardJailedCard(BaseCard* card) {
    if (!card) return;
    RemoveFromRow(card);
    if (std::find(cards.begin(), cards.end(), card) == cards.end()) cards.push_back(card);
    card->cardMas = this;
    card->DisableWild(true);
    card->SetParent(tableRoot, true);
    card->localScale = Game_Single::Card_Scale;
    // It has left the game: once at the discard point it is no longer shown.
    if (!card->activeInHierarchy() || !card->cardAnimation) {
        card->SetActive(false);
        return;
    }
    card->cardAnimation->MoveTo(discardPos, CardAnimation::Callback([card] { card->SetActive(false); }), false);
}

void DeckMaster::RemoveCard(BaseCard* card) {
    std::erase(cards, card);
    RemoveFromRow(card);
}

void DeckMaster::CardBought(BaseCard* card) {
    SetOutline(card, false);
    std::erase(cards, card);
    RemoveFromRow(card);
    // Set before the row is refilled, so the SweepCheck in ShowNewCard already sees that a card
    // was bought. It holds until the next TurnStart.
    beforeCardBought = true;
    CardBaughtEvent.Invoke(card, CurrentSeat());
    EventCardBought.Invoke(card);
}

// ---- buying ----

bool DeckMaster::IsDisplayed(const BaseCard* card) const {
    return std::find(displayedCards.begin(), displayedCards.end(), card) != displayedCards.end();
}

// The card must be in the row, the current seat in its Buy phase, and its money at least the cost:
// 5 money buys a card of cost 5 but not 6.
bool DeckMaster::PurchaseChecks(BaseCard* card) const {
    if (!IsDisplayed(card)) {
        vm::Log::Info("Card not Displayed");
        return false;
    }
    PlayerBase* seat = CurrentSeat();
    if (!seat || seat->currentPhase != PlayerPhases::Buy) {
        vm::Log::Info("Not Buy Phase");
        return false;
    }
    if (seat->playerStats->currentMoney < card->cost) {
        vm::Log::Info("Not Enought Money!");
        return false;
    }
    return true;
}

void DeckMaster::Clicked(BaseCard* card) {
    MoveRecorder::Scope move(vm::Json{{"m", "click"}, {"at", "offer"}, {"drag", false}}, card);
    if (!move) return;
    if (noClick) {
        vm::Log::Info("No Click");
        return;
    }
    if (!PurchaseChecks(card)) return;
    // Remembered for ClickBypass, which runs only once the player says yes.
    clickedCard = card;
    // Nobody to ask: a purchase is never made without the player's yes.
    if (!AskPerson([this] { ClickBypass(); }, [this] { Cancel(); }, "Buy Card?", card))
        vm::Log::Info("DeckMaster: no confirmation overlay; purchase not made");
}

// Buys without asking, and does not look at noClick; otherwise the same checks as a click.
void DeckMaster::DragClick(BaseCard* card) {
    MoveRecorder::Scope move(vm::Json{{"m", "click"}, {"at", "offer"}, {"drag", true}}, card);
    if (!move) return;
    if (!PurchaseChecks(card)) return;
    clickedCard = card;
    ClickBypass();
}

void DeckMaster::Cancel() { ResetDisplayedCards(); }

void DeckMaster::ClickBypass() {
    BaseCard* card = clickedCard;
    PlayerBase* seat = CurrentSeat();
    if (!card || !seat) return;
    // Checked again because the answer to the question may come after the money has changed.
    // Resetting the row puts a displaced card back in its place.
    if (seat->playerStats->currentMoney < card->cost) {
        vm::Log::Info("Not Enough Money");
        ResetDisplayedCards();
        return;
    }
    if (Game_Single::useTutorial && !allowedCardsToBuy.empty() &&
        std::find(allowedCardsToBuy.begin(), allowedCardsToBuy.end(), card->ID) == allowedCardsToBuy.end()) {
        vm::Log::Info("Not in allowed Cards");
        return;
    }
    clickedCard = nullptr;
    // The card leaves the row before its replacement is drawn, which keeps the row at its size.
    // Listeners to the purchase events run here, before the card reaches the deck and before the
    // money is taken.
    CardBought(card);
    ShowNewCard();
    card->DisableWild(false);
    if (!seat->ai) SoundCue::Play(buySound);
    seat->playerDeck->BuyCard(card);
    seat->playerStats->RemoveMoney(card->cost);
    // ShowNewCard returns early when no card can be drawn, without its own SweepCheck, so the
    // sweep state is settled here in either case.
    SweepCheck();
}

// ---- sweep ----

void DeckMaster::SetSweepButton(bool on) {
    if (sweepButton) sweepButton->interactable = on;
}

void DeckMaster::SweepCheck() {
    // Switched off first, so each early return below leaves both the flag and the button off. A
    // sweep is possible only in the Buy phase, before a purchase or another sweep in the same
    // turn.
    canSweep = false;
    SetSweepButton(false);
    if (beforeCardBought || sweepTurn || Game_Single::useTutorial) return;
    PlayerBase* seat = CurrentSeat();
    if (seat && seat->currentPhase == PlayerPhases::Buy) canSweep = CheckSweepGenreAndCost();
}

bool DeckMaster::CheckSweepGenreAndCost() {
    int dear = 0;
    std::array<int, 5> genres{};
    for (const BaseCard* c : displayedCards) {
        if (c->cost > 5) ++dear;
        const int g = static_cast<int>(c->theme);
        if (c->theme != CardThemes::Basic && g >= 0 && g < static_cast<int>(genres.size())) ++genres[static_cast<size_t>(g)];
    }
    // Needs four cards costing 6 or more, or four of one genre. Costs 6, 6, 7, 8 and 5 give dear =
    // 4 and allow it; three Horror and three Romance cards alone do not. Basic cards count toward
    // cost but not toward genre.
    const bool allowed = dear >= 4 || std::any_of(genres.begin(), genres.end(), [](int n) { return n > 3; });
    if (allowed) SetSweepButton(true);
    return allowed;
}

void DeckMaster::SweepPressed() {
    MoveRecorder::Scope move(vm::Json{{"m", "sweep"}});
    if (move && canSweep) SweepDisplayed();
}

void DeckMaster::SweepDisplayed() {
    PlayerBase* seat = CurrentSeat();
    if (seat) SweepEvent.Invoke();
    if (ITableTouch::instance) ITableTouch::instance->ClearDrag();
    // Set before the refill, so the SweepCheck after each new card keeps the button off.
    sweepTurn = true;
    if (seat && !seat->ai) SoundCue::Play(sweepSound);

    // A copy, because DiscardCard erases from displayedCards while the loop runs.
    std::vector<BaseCard*> old = displayedCards;
    for (BaseCard* c : old) DiscardCard(c);
    displayedCards.clear();
    handHolder->ClearHand();

    // The swept IDs are already in sweptCards, so if the supply runs out during this loop, some of
    // them can come straight back into the row.
    for (int i = 0; i < Game_Rules::DeckDisplayCount; ++i) ShowNewCard();
    if (seat && seat->currentPhase == PlayerPhases::Buy) OutlineCards(seat->playerStats->currentMoney);
    if (seat) AddLog(seat->GetPlayerString() + "Sweeped the Offer row");
}

// ---- outlines ----

void DeckMaster::OutlineCards(int amount) {
    ClearOutlines();
    for (BaseCard* c : displayedCards) {
        // With no allowed list the money decides: an amount of 4 outlines costs up to 4. With a
        // list, only the list counts and the cost is ignored.
        const bool on = allowedCardsToBuy.empty()
                            ? c->cost <= amount
                            : std::find(allowedCardsToBuy.begin(), allowedCardsToBuy.end(), c->ID) != allowedCardsToBuy.end();
        if (on) SetOutline(c, true);
    }
}

void DeckMaster::ShowOutlines() {
    if (PlayerBase* seat = CurrentSeat()) OutlineCards(seat->playerStats->currentMoney);
}

void DeckMaster::ClearOutlines() {
    for (BaseCard* c : displayedCards) SetOutline(c, false);
}

void DeckMaster::ResetDisplayedCards() {
    for (BaseCard* c : displayedCards) {
        if (c->parent() != handHolder || !handHolder->Contains(c)) {
            // Erased first so that adding it again cannot leave a second entry. The layout is left
            // to the single ResetHand at the end.
            std::erase(handHolder->cardsInHand, c);
            handHolder->AddCardDontReset(c);
        }
        c->handHolder = handHolder;
        c->cardMas = this;
        c->localScale = Game_Single::Card_Scale;
    }
    // The row's order is the display order.
    handHolder->cardsInHand = displayedCards;
    handHolder->ResetHand();
}

BaseCard* DeckMaster::FindCard(std::string_view id) const {
    for (BaseCard* c : displayedCards)
        if (c->ID == id) return c;
    return nullptr;
}

// ---- saved games ----

SaveDeck DeckMaster::GetSave() const {
    SaveDeck s;
    for (const BaseCard* c : displayedCards) {
        SaveCard sc;
        sc.ID = c->ID;
        // Load takes only entries marked Hand, so every card of the row is saved with that
        // position.
        sc.pos = SaveCardPositions::Hand;
        if (c->owner) sc.ownerID = c->owner->ID;
        s.cards.push_back(sc);
    }
    s.deckIDs = deckCards;
    s.sweptIDs = sweptCards;
    return s;
}

void DeckMaster::Load(const SaveDeck& save) {
    deckCards.clear();
    sweptCards.clear();
    // The lists are restored before the row, because a surplus row card is appended to deckCards
    // and would be lost if the list were assigned afterwards.
    if (save.deckIDs) deckCards = *save.deckIDs;
    if (save.sweptIDs) sweptCards = *save.sweptIDs;
    for (const SaveCard& sc : save.cards) {
        if (sc.pos != SaveCardPositions::Hand || !sc.ID) continue;
        if (displayedCards.size() >= static_cast<size_t>(Game_Rules::DeckDisplayCount)) {
            // A row longer than the table's: the extra cards go back into the supply, not lost.
            vm::Log::Info("DeckMaster: the saved offer row is too long; a card goes back to the supply");
            deckCards.push_back(*sc.ID);
            continue;
        }
        const CardTemplate* t = GetCardPre(*sc.ID);
        if (!t) continue;  // reported by the lookup; the rest of the row still loads
        BaseCard* card = CreateCard(*t);
        cards.push_back(card);
        DisplayCard(card);
    }
    ResetDisplayedCards();
    SweepCheck();
}

// ---- turn callbacks ----

void DeckMaster::PhaseChanged(PlayerPhases p) {
    // The genre and cost test needs the Buy phase, so entering it is when the sweep button can
    // first come on.
    if (p == PlayerPhases::Buy) SweepCheck();
}

// Lifts both blocks on sweeping for the new turn; the button stays off until a SweepCheck allows
// it.
void DeckMaster::TurnStart(PlayerBase*) {
    sweepTurn = false;
    beforeCardBought = false;
    SetSweepButton(false);
    ClearOutlines();
}
