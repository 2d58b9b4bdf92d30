#pragma once
#include <functional>
#include <string>

#include "cards/ICardMaster.h"
#include "persistence/PlayerPhases.h"
#include "platform/Vec.h"
#include "platform/CallbackList.h"

namespace vm {
class Node;
class Image;
}  // namespace vm

class BaseCard;
class HandHolder;
class PlayerBase;

// A seat's jail: one offer-row card the seat jailed. Nobody else can buy it; the seat can, later,
// in a Buy phase. Jailing another card releases the first, which then leaves the game.
class JailCardManager : public ICardMaster {
public:
    // The jail's row and picture go under `parent` (the seat's own elements) at `jailPos`.
    JailCardManager(PlayerBase* seat, vm::Node* parent, vm::Vec3 jailPos);
    ~JailCardManager() override;
    JailCardManager(const JailCardManager&) = delete;
    JailCardManager& operator=(const JailCardManager&) = delete;

    PlayerBase* playerBase;
    BaseCard* currentCard = nullptr;
    BaseCard* selectedCard = nullptr;
    HandHolder* handHolder = nullptr;
    vm::Image* jailImage = nullptr;
    std::string jailSound = "jail";  // sound cue

    // A purchase of the jailed card (the card and its buyer). The replay recorder listens.
    vm::CallbackList<BaseCard*, PlayerBase*> CardBaughtEvent;

    void AddCard(BaseCard* card);
    void RemoveCard();
    void ClearCard();
    void Clicked(BaseCard* card) override;
    void DragClick(BaseCard* card) override;
    void BuyBypass();
    void CancelBuy();
    void ChangedPhase(PlayerPhases p);
    void MoneyChanged(int money);
    void Hide();
    void Show();
    void ResetHand();
    void Load(BaseCard* card);

private:
    bool BuyChecks(BaseCard* card) const;
    void Place(BaseCard* card);
    void SetOutline(bool on);
};
