#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/CallbackList.h"
#include "platform/Vec.h"
#include "cards/ICardMaster.h"

namespace vm {
class Node;
class Label;
class Button;
}  // namespace vm

class BaseCard;
class HandHolder;
class PersistantImage;
class PlayerBase;

// The timeless classics in play, of every seat: cards that stay out after their word and score
// again for their owner. Summary tiles on the table show the first few; the classics view shows
// them all, and any seat may take one into its word during Main.
class PersistentCardManager : public ICardMaster {
public:
    static inline thread_local PersistentCardManager* instance = nullptr;

    // `viewPanel`: the classics view (closed at first); `row`: its card row; `tiles`: the summary
    // tiles; `perText`: the "..." counter.
    PersistentCardManager(vm::Node* viewPanel, HandHolder* row, std::vector<PersistantImage*> tiles, vm::Label* perText);
    ~PersistentCardManager() override;
    PersistentCardManager(const PersistentCardManager&) = delete;
    PersistentCardManager& operator=(const PersistentCardManager&) = delete;

    std::vector<BaseCard*> persistentList;
    std::vector<PersistantImage*> persistantImage;
    vm::Label* perText = nullptr;
    bool blockShow = false;
    bool blockHide = false;
    vm::CallbackList<> PersisantViewOpened;

    vm::Node* viewPanel = nullptr;
    HandHolder* handHolder = nullptr;
    vm::Vec3 markerPos{220, 560, 0};  // where flying symbols go for a classic without a tile
    std::vector<vm::Color> playerColors;  // by seat ID

    struct Hooks {
        std::function<void()> restoreChoiceCards;  // the choice resolver puts its cards back
    } hooks;

    void Clicked(BaseCard* card) override;
    void DragClick(BaseCard* card) override;

    void AddPersistentCard(BaseCard* card);
    void RemovePersistentCard(BaseCard* card);
    void EndTurn();
    void ViewPersistantCards();
    void Cancel();
    void BlockHide(bool b) { blockHide = b; }
    bool ViewOpen() const;

    std::vector<BaseCard*> GetAllCards() const { return persistentList; }
    void ResetHand();
    void HightlightCard(BaseCard* card);
    void ClearOutlines();
    vm::Vec3 GetCardPos(BaseCard* card) const;
    PersistantImage* TileOf(const BaseCard* card) const;

    // The owner's marker on a classic's icon strip.
    static std::string OwnerMarker(const PlayerBase* owner);

private:
    void AddCardUI(BaseCard* card);
    void RemoveCardUI(BaseCard* card);
    void SetCounter();
    void FillTile(PersistantImage* tile, BaseCard* card);
    void AddOwnerMarker(BaseCard* card);
    void CloseView();
};
