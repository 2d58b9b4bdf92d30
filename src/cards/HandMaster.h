#pragma once
#include <functional>
#include <vector>

#include "platform/CallbackList.h"
#include "cards/ICardMaster.h"

namespace vm {
class Node;
}

class PlayerBase;
class BaseCard;
class HandHolder;

// The seat's hand: cards in the order added, laid out in the hand's row.
class HandMaster : public ICardMaster {
public:
    HandMaster(PlayerBase* player, vm::Node* seatRoot);
    ~HandMaster() override;
    HandMaster(const HandMaster&) = delete;
    HandMaster& operator=(const HandMaster&) = delete;

    void Clicked(BaseCard* card) override;
    void DragClick(BaseCard* card) override;

    void AddCard(BaseCard* card);
    void AddCard(const std::vector<BaseCard*>& cards);
    void RemoveCard(BaseCard* card);
    std::vector<BaseCard*> DiscardHand();
    void ResetHand();
    void ShowHand();
    void HideHand();
    void HideCard(BaseCard* card);
    bool Contains(const BaseCard* card) const;

    PlayerBase* player;
    std::vector<BaseCard*> hand;
    HandHolder* holder = nullptr;
    vm::Node* handRoot = nullptr;  // the hand's cards sit here until the card row takes over
    vm::CallbackList<BaseCard*> CardClickedEvent;
    // The play area takes a clicked hand card; filled in by the play area's part.
    std::function<void(BaseCard*)> addToPlayArea;
};
