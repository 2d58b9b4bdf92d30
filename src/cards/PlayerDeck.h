#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Routine.h"
#include "platform/Vec.h"
#include "cards/ICardMaster.h"

namespace vm {
class Node;
class Label;
class Button;
}  // namespace vm

class PlayerBase;
class BaseCard;
class CardTemplate;

// Every card a seat owns, its draw pile and its discard pile.
class PlayerDeck : public ICardMaster {
public:
    PlayerDeck(PlayerBase* player, vm::Node* seatRoot, std::vector<const CardTemplate*> basicCards);
    ~PlayerDeck() override;
    PlayerDeck(const PlayerDeck&) = delete;
    PlayerDeck& operator=(const PlayerDeck&) = delete;

    // Virtual operations in slot order (the computer variant overrides all but the first two).
    void Clicked(BaseCard* card) override;
    void DragClick(BaseCard* card) override;
    virtual void CreateBasicDeck();
    virtual void BuyCard(BaseCard* card);
    virtual void AddCard(BaseCard* card);
    virtual void RemoveCard(BaseCard* card);
    virtual void AddCardToDeck(BaseCard* card);
    virtual void RemoveCardFromDeck(BaseCard* card);
    virtual void AddCardToDiscard(BaseCard* card);
    virtual void RemoveCardFromDiscard(BaseCard* card);
    virtual void CancelDisplayingCards();

    void AddCardToDeck(const std::vector<BaseCard*>& cards);
    void AddRangeToDiscard(const std::vector<BaseCard*>& cards);
    BaseCard* DrawCard();
    BaseCard* DrawCard(const std::string& id);
    void SetCustomCardDrawnNext(const std::string& id);
    std::vector<BaseCard*> DrawHand();
    BaseCard* FindCard(const std::string& id) const;
    // Shuffles the discard pile under what is left of the draw pile, one card per fixed step (all
    // at once on an instant table); `callback` runs once the cards have settled (queued behind a
    // running reshuffle's callbacks). The callback may come after the turn or phase that asked
    // for it has ended: it checks that it still applies before it acts.
    void ReShuffle(std::function<void()> callback);
    bool Reshuffling() const { return reshuffling_; }
    std::vector<BaseCard*> ShuffleCards(std::vector<BaseCard*> cards) const;
    void ResetDiscard();
    void DisplayDeck();
    void DisplayDiscard();
    void CancelDisplayDeck();
    void CancelDisplayDiscard();
    void HideDeck();
    void ShowDeck();
    void UpdateText();
    bool IsInDeck(const BaseCard* c) const;
    bool IsInDiscard(const BaseCard* c) const;
    bool Owns(const BaseCard* c) const;

    PlayerBase* player;
    std::vector<BaseCard*> allCards;
    std::vector<BaseCard*> deckList;
    std::vector<BaseCard*> discardList;
    std::vector<const CardTemplate*> basicCards;
    bool customDrawNext = false;
    std::string customDrawID;
    std::vector<std::function<void()>> callBackList;

    vm::Node* deckRoot = nullptr;     // the draw pile's cards sit here, face down
    vm::Node* discardRoot = nullptr;  // the discard pile's cards sit here
    vm::Label* deckCountText = nullptr;
    vm::Label* discardCountText = nullptr;
    vm::Button* deckButton = nullptr;
    vm::Button* discardButton = nullptr;

    // The card browser that shows a pile ("Deck" / "Discard") and calls `closed` once when it
    // closes; filled in by the browser's part.
    std::function<void(const std::vector<BaseCard*>&, const std::string& title, std::function<void()> closed)>
        showCardBrowser;
    bool displayingDeck = false;
    bool displayingDiscard = false;

private:
    vm::Routine ReShuffleRoutine(std::vector<BaseCard*> order);
    uint64_t reshuffleRoutine_ = 0;
    bool glideIntoDeck_ = false;
    bool reshuffling_ = false;
    void PlaceInPile(BaseCard* card, vm::Node* pile);
    void RestoreTable();
};
