#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/ICardMaster.h"
#include "persistence/PlayerPhases.h"
#include "persistence/SaveDeck.h"
#include "platform/CallbackList.h"
#include "platform/Vec.h"

namespace vm {
class Node;
class Button;
}  // namespace vm

class BaseCard;
class CardPool;
class CardTemplate;
class DeckCardHolder;
class PlayerBase;

// The shared supply and the offer row: seven cards on display out of a shuffled list of IDs, bought
// in the Buy phase and refilled from the supply; a row crowded with dear cards or one genre may be
// swept once per turn before buying. Swept cards wait in a list that goes back into the supply
// when it runs dry.
class DeckMaster : public ICardMaster {
public:
    static inline thread_local DeckMaster* instance = nullptr;

    // `offerRow`: the row the displayed cards sit in; `tableRoot`: where cards go while they glide
    // to the supply's discard point.
    DeckMaster(CardPool& pool, DeckCardHolder* offerRow, vm::Node* tableRoot);
    ~DeckMaster() override;
    DeckMaster(const DeckMaster&) = delete;
    DeckMaster& operator=(const DeckMaster&) = delete;

    CardPool& pool;
    // The catalogue's template lists.
    std::vector<const CardTemplate*> allCards;
    std::vector<const CardTemplate*> startingCards;
    std::vector<const CardTemplate*> basicDeckCards;

    std::vector<std::string> deckCards;
    std::vector<std::string> sweptCards;
    std::vector<BaseCard*> displayedCards;
    std::vector<BaseCard*> cards;
    std::vector<std::string> allowedCardsToBuy;
    bool sweepTurn = false;
    bool beforeCardBought = false;
    bool canSweep = false;
    bool noClick = false;
    BaseCard* clickedCard = nullptr;
    vm::CallbackList<BaseCard*> EventCardBought;

    DeckCardHolder* handHolder = nullptr;  // the offer row
    vm::Node* tableRoot = nullptr;
    vm::Button* sweepButton = nullptr;
    vm::Vec3 discardPos{1560, 930, 0};  // supply's discard point, screen coordinates
    // Sound cues: the sweep, and the purchase (empty: the buyer's deck raises its own cue).
    std::string sweepSound = "sweep";
    std::string buySound;

    // A sweep of the row; a purchase from it (the card and the seat buying), raised before
    // EventCardBought. The replay recorder listens.
    vm::CallbackList<> SweepEvent;
    vm::CallbackList<BaseCard*, PlayerBase*> CardBaughtEvent;

    // The catalogue (lookups go to the table's card pool).
    const CardTemplate* GetCardPre(std::string_view id) const;
    BaseCard* CreateCard(const CardTemplate& t);
    std::vector<const CardTemplate*> GetRandomStartingCard();

    void CreateAllCards();
    BaseCard* DrawCard();
    void ReshuffleSweptCards();
    void ShowNewCard();
    void DisplayCard(BaseCard* card);
    void DiscardCard(BaseCard* card);
    void DiscardJailedCard(BaseCard* card);
    void RemoveCard(BaseCard* card);
    void CardBought(BaseCard* card);

    void Clicked(BaseCard* card) override;
    void DragClick(BaseCard* card) override;
    void ClickBypass();
    void Cancel();

    void SweepCheck();
    bool CheckSweepGenreAndCost();
    // The sweep button: sweeps when this turn may.
    void SweepPressed();
    void SweepDisplayed();

    void OutlineCards(int amount);
    void ShowOutlines();
    void ClearOutlines();
    void ResetDisplayedCards();

    std::vector<BaseCard*> GetAllDisplayedCards() const { return displayedCards; }
    BaseCard* FindCard(std::string_view id) const;

    SaveDeck GetSave() const;
    void Load(const SaveDeck& save);

    void PhaseChanged(PlayerPhases p);
    void TurnStart(PlayerBase* p);

private:
    static PlayerBase* CurrentSeat();
    // The purchase checks shared by click and drag; true when the card may be bought.
    bool PurchaseChecks(BaseCard* card) const;
    bool IsDisplayed(const BaseCard* card) const;
    void SetSweepButton(bool on);
    void RemoveFromRow(BaseCard* card);
};
