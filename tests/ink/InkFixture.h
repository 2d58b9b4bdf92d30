#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/BaseCard.h"
#include "cards/PlayerDeck.h"
#include "game/InkManager.h"
#include "game/PlayerBase.h"

// The ink fixture on either table: `Base` opens it and makes the cards.
template <class Base>
class InkTableOf : public Base {
protected:
    using Base::Seat;
    using Base::ClearHand;
    using Base::Make;
    InkManager& Ink() { return *Seat()->inkManager; }
    void SetUp() override {
        Base::SetUp();
        ASSERT_NE(Seat()->inkManager, nullptr);
    }
    // The current seat's draw pile holds exactly these cards; its hand and discard are empty.
    std::vector<BaseCard*> DeckOf(const std::string& letters, bool intoDiscard = false) {
        PlayerBase* s = Seat();
        ClearHand();
        for (BaseCard* c : std::vector<BaseCard*>(s->playerDeck->deckList)) s->playerDeck->RemoveCardFromDeck(c);
        s->playerDeck->discardList.clear();
        std::vector<BaseCard*> cards;
        for (char ch : letters) {
            BaseCard* c = Make(std::string(1, ch));
            s->playerDeck->AddCard(c);
            if (intoDiscard)
                s->playerDeck->AddCardToDiscard(c);
            else
                s->playerDeck->AddCardToDeck(c);
            cards.push_back(c);
        }
        return cards;
    }
};
