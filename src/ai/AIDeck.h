#pragma once
#include <vector>

#include "cards/PlayerDeck.h"

class PlayerAI;

// A computer seat's cards. Its hand is a plain list: the seat shows no hand, and its piles sit
// under the seat's hidden group.
class AIDeck : public PlayerDeck {
public:
    AIDeck(PlayerAI* player, vm::Node* seatRoot, std::vector<const CardTemplate*> basicCards);

    std::vector<BaseCard*> hand;          // draw order
    std::vector<BaseCard*> scoringCards;  // the word of this turn, in word order

    void CreateBasicDeck() override;
    void BuyCard(BaseCard* b) override;
    void AddCard(BaseCard* b) override;
    void RemoveCard(BaseCard* b) override;
    void AddCardToDeck(BaseCard* b) override;
    void RemoveCardFromDeck(BaseCard* b) override;
    void AddCardToDiscard(BaseCard* b) override;
    void RemoveCardFromDiscard(BaseCard* b) override;
    void CancelDisplayingCards() override {}

    void AddCardtoHand(BaseCard* b);
    void AddCardtoDiscard(BaseCard* b) { AddCardToDiscard(b); }
    void AddtoScoringCards(BaseCard* b);
    void RemoveCardFromHand(BaseCard* b);
    void ClearScoingCards() { scoringCards.clear(); }
    void ShuffleDiscard();
    BaseCard* DrawCardAI();
    BaseCard* InkCardAI();
    void DrawHandAI();
    void DiscardHand();
    // Out of the hand, the draw pile and the discard pile; still the seat's card.
    void RemoveFromPiles(BaseCard* b);

    PlayerAI* ai;
};
