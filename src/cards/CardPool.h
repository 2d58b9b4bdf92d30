#pragma once
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Node.h"

class BaseCard;
class CardTemplate;
class CardCatalogue;

// The table's cards. Every card is made here, lives in the scene graph for the life of the table
// and is never freed before the table ends: "destroyed" cards are parked under an inactive node.
class CardPool {
public:
    static inline thread_local CardPool* instance = nullptr;

    // supplyRoot: where new cards appear (the supply position). The pool adds an inactive child
    // under `tableRoot` for destroyed cards.
    CardPool(const CardCatalogue& catalogue, vm::Node* tableRoot, vm::Vec3 supplyPosition);
    ~CardPool();
    CardPool(const CardPool&) = delete;
    CardPool& operator=(const CardPool&) = delete;

    const CardCatalogue& catalogue;
    vm::Node* supplyNode = nullptr;
    vm::Node* destroyedNode = nullptr;

    // Starting cards not dealt yet, a copy of the catalogue's list made with the table.
    std::vector<const CardTemplate*> startingList;

    const CardTemplate* GetCardPre(std::string_view id) const;
    // A new card from the template: wild switch locked, at the supply, drawn at 1.2 times its
    // resting scale.
    BaseCard* CreateCard(const CardTemplate& t);
    // Two different starting cards out of those not dealt yet (fewer if the list runs out).
    std::vector<const CardTemplate*> GetRandomStartingCard();
    // Takes the card out of play: it is parked under the inactive node, owner and holders cleared.
    void DestroyCard(BaseCard* card);
    // DestroyCard for a card nobody may refer to any more (an offer-row card swept or discarded
    // to the supply's discard point): the next new card reuses its nodes, when it is plain.
    void DestroyForReuse(BaseCard* card);

    const std::vector<BaseCard*>& AllMade() const { return made_; }

private:
    std::vector<BaseCard*> made_;
    // Destroyed cards whose nodes the next new cards take; a sweep discards seven and draws seven.
    std::vector<BaseCard*> reusable_;
};
