/*
 * Keeps a seat's cards in two lists that must hold the same cards: `hand`, in the order added, and
 * the row's own list, which dragging can reorder. Adding a card points its cardMas here, so its
 * touches arrive at Clicked. In the Main phase a click announces the card, drops it from both
 * lists and passes it to addToPlayArea; until that is set, the card stays put.
 */
#include "cards/HandMaster.h"

#include <algorithm>

#include "cards/BaseCard.h"
#include "game/Game_Single.h"
#include "game/MoveRecord.h"
#include "game/PlayerBase.h"
#include "platform/Log.h"
#include "cards/HandHolder.h"

HandMaster::HandMaster(PlayerBase* p, vm::Node* seatRoot) : player(p) {
    holder = seatRoot->AddChild<HandHolder>("Hand");
    holder->localPosition = player->layout.handPos;
    // Seven slots wide: with a spacing of 100 the row is 700, so 7 cards sit 103 apart (Padding 3)
    // and 8 overlap at 87.5.
    holder->size = {player->layout.handSpacing * 7, 180};
    holder->cardWidth = player->layout.handSpacing;
    handRoot = holder;
}

HandMaster::~HandMaster() = default;

bool HandMaster::Contains(const BaseCard* card) const {
    return std::find(hand.begin(), hand.end(), card) != hand.end();
}

void HandMaster::AddCard(BaseCard* card) {
    if (!card || Contains(card)) return;
    hand.push_back(card);
    holder->AddCard(card);
    card->handHolder = holder;
    card->cardMas = this;
    card->localScale = Game_Single::Card_Scale;
    card->ShowFace(true);
    card->SetWild(false);
}

void HandMaster::AddCard(const std::vector<BaseCard*>& cards) {
    for (BaseCard* c : cards) AddCard(c);
}

void HandMaster::RemoveCard(BaseCard* card) {
    if (!Contains(card)) return;
    std::erase(hand, card);
    holder->RemoveCard(card);
    if (card->handHolder == holder) card->handHolder = nullptr;
}

// Passes the cards to the caller without a new layout; they stay children of the row node, with
// cardMas unchanged, until another owner claims them.
std::vector<BaseCard*> HandMaster::DiscardHand() {
    std::vector<BaseCard*> cards = std::move(hand);
    hand.clear();
    holder->ClearHand();
    for (BaseCard* c : cards)
        if (c->handHolder == holder) c->handHolder = nullptr;
    return cards;
}

void HandMaster::ResetHand() {
    for (BaseCard* c : hand) {
        if (!holder->Contains(c)) holder->AddCardDontReset(c);
        c->handHolder = holder;
        c->cardMas = this;
        c->localScale = Game_Single::Card_Scale;
        c->SetActive(true);
    }
    holder->ResetHand();
}

void HandMaster::ShowHand() {
    holder->SetActive(true);
    // Also brings back cards that HideCard switched off singly.
    for (BaseCard* c : hand) c->SetActive(true);
}

void HandMaster::HideHand() { holder->SetActive(false); }

void HandMaster::HideCard(BaseCard* card) {
    if (card) card->SetActive(false);
}

void HandMaster::Clicked(BaseCard* card) {
    MoveRecorder::Scope move(vm::Json{{"m", "click"}, {"at", "hand"}, {"drag", false}}, card);
    if (!move) return;
    if (player->currentPhase != PlayerPhases::Main) return;
    if (!Contains(card)) {
        vm::Log::Info("Card Clicked not in Hand");
        return;
    }
    if (!addToPlayArea) {
        // Without a play area the card would end up nowhere; it stays in the hand.
        vm::Log::Info("HandMaster: no play area to take the card");
        return;
    }
    // Listeners run while the card is still in the hand; removal comes next, so the play area
    // receives it with handHolder cleared.
    CardClickedEvent.Invoke(card);
    RemoveCard(card);
    addToPlayArea(card);
}

void HandMaster::DragClick(BaseCard* card) {
    MoveRecorder::Scope move(vm::Json{{"m", "click"}, {"at", "hand"}, {"drag", true}}, card);
    if (move) Clicked(card);
}
