/*
 * Keeps a computer seat's cards in lists: allCards for everything owned, and deckList, hand and
 * discardList for where a card is now. Cards are drawn from the front of the deck into the hand,
 * go from there to the discard, and are shuffled back when the deck runs out. The add methods do
 * not take a card out of its previous pile, so the caller has to do that.
 */
#include "ai/AIDeck.h"

#include <algorithm>

#include "ai/PlayerAI.h"
#include "cards/BaseCard.h"
#include "cards/StaticListShuffle.h"
#include "platform/Log.h"

AIDeck::AIDeck(PlayerAI* p, vm::Node* seatRoot, std::vector<const CardTemplate*> basic)
    : PlayerDeck(p, seatRoot, std::move(basic)), ai(p) {}

void AIDeck::CreateBasicDeck() { PlayerDeck::CreateBasicDeck(); }

// Registers ownership once, however often it is called, but puts the card in no pile; BuyCard adds
// the discard step.
void AIDeck::AddCard(BaseCard* b) {
    b->owner = player;
    if (std::find(allCards.begin(), allCards.end(), b) == allCards.end()) allCards.push_back(b);
    if (b->parent() != discardRoot && !b->persistantActive) b->SetParent(discardRoot, false);
}

void AIDeck::BuyCard(BaseCard* b) {
    AddCard(b);
    AddCardToDiscard(b);
}

void AIDeck::RemoveCard(BaseCard* b) {
    std::erase(allCards, b);
    RemoveFromPiles(b);
}

void AIDeck::RemoveFromPiles(BaseCard* b) {
    std::erase(deckList, b);
    std::erase(hand, b);
    std::erase(discardList, b);
}

void AIDeck::AddCardToDeck(BaseCard* b) {
    b->owner = player;
    b->cardMas = this;
    b->handHolder = nullptr;
    if (b->parent() != deckRoot) b->SetParent(deckRoot, false);
    deckList.push_back(b);
}

void AIDeck::RemoveCardFromDeck(BaseCard* b) { std::erase(deckList, b); }

// Resets what play changed on the card, so that it returns to the deck without ink, wild letter or
// markers.
void AIDeck::AddCardToDiscard(BaseCard* b) {
    b->persistantActive = false;
    b->inked = false;
    if (b->wild) b->SetWild(false);
    b->DisableWildChange(false);
    b->ClearMarkers();
    b->owner = player;
    b->cardMas = this;
    b->handHolder = nullptr;
    // The seat's group is hidden, so the pile hides the card.
    if (b->parent() != discardRoot) b->SetParent(discardRoot, false);
    discardList.push_back(b);
}

void AIDeck::RemoveCardFromDiscard(BaseCard* b) { std::erase(discardList, b); }

void AIDeck::AddCardtoHand(BaseCard* b) { hand.push_back(b); }

void AIDeck::AddtoScoringCards(BaseCard* b) { scoringCards.push_back(b); }

void AIDeck::RemoveCardFromHand(BaseCard* b) { std::erase(hand, b); }

// Appends below any cards still in the deck, so those are drawn first.
void AIDeck::ShuffleDiscard() {
    StaticListShuffle::Shuffle(discardList);
    for (BaseCard* c : discardList) {
        if (c->parent() != deckRoot) c->SetParent(deckRoot, false);
        deckList.push_back(c);
    }
    discardList.clear();
}

BaseCard* AIDeck::DrawCardAI() {
    // Reshuffles only on an empty deck: with 2 cards left and 6 discarded, a hand of five takes
    // the 2, then 3 of the shuffled 6. If both piles are empty, the result is null.
    if (deckList.empty()) ShuffleDiscard();
    if (deckList.empty()) {
        vm::Log::Info("No Cards To Draw AI");
        return nullptr;
    }
    BaseCard* c = deckList.front();
    if (!c) {
        vm::Log::Info("No Cards Left to Draw");
        return nullptr;
    }
    deckList.erase(deckList.begin());
    hand.push_back(c);
    return c;
}

BaseCard* AIDeck::InkCardAI() {
    BaseCard* c = DrawCardAI();
    if (c) c->InkCard();
    return c;
}

void AIDeck::DrawHandAI() {
    for (int i = 0; i < 5; ++i) DrawCardAI();
}

void AIDeck::DiscardHand() {
    // AddCardToDiscard leaves the hand list alone, which keeps this loop valid; the hand is
    // emptied afterwards.
    for (BaseCard* c : hand) AddCardToDiscard(c);
    hand.clear();
}
