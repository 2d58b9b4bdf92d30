/*
 * Makes the table's cards and parks those out of play. CreateCard takes nodes from reusable_ when
 * it can and builds a new card otherwise; both ways end with the wild switch locked and the same
 * enlarged scale. Destroying a card moves it under the inactive destroyedNode, and only
 * DestroyForReuse also queues it for a later CreateCard.
 */
#include "cards/CardPool.h"

#include <algorithm>

#include "cards/BaseCard.h"
#include "cards/CardCatalogue.h"
#include "cards/CardTemplate.h"
#include "cards/HandMaster.h"
#include "cards/PlayerDeck.h"
#include "game/Game_Single.h"
#include "game/PlayerBase.h"
#include "platform/Random.h"
#include "cards/BasicCardImage.h"
#include "cards/CardAnimation.h"

CardPool::CardPool(const CardCatalogue& cat, vm::Node* tableRoot, vm::Vec3 supplyPosition) : catalogue(cat) {
    supplyNode = tableRoot->AddChild<vm::Node>("Supply");
    supplyNode->localPosition = supplyPosition;
    destroyedNode = tableRoot->AddChild<vm::Node>("DestroyedCards");
    destroyedNode->SetActive(false);
    startingList = catalogue.startingCards;
}

CardPool::~CardPool() {
}

const CardTemplate* CardPool::GetCardPre(std::string_view id) const { return catalogue.GetCardPre(id); }

BaseCard* CardPool::CreateCard(const CardTemplate& t) {
    while (!reusable_.empty()) {
        BaseCard* card = reusable_.back();
        reusable_.pop_back();
        // A queued card that has since left destroyedNode, or is no longer plain, is dropped from
        // the queue and the search goes on; it stays listed in made_.
        if (card->parent() != destroyedNode || !card->PlainForReuse()) continue;
        card->SetParent(supplyNode);
        card->ResetForReuse(t);
        card->DisableWild(true);
        card->localScale = Game_Single::Card_Scale * 1.2f;
        return card;
    }
    BaseCard* card = supplyNode->AddChild<BaseCard>();
    card->ApplyTemplate(t);
    card->SetCardImage(card->AddChild<BasicCardImage>());
    card->DisableWild(true);
    card->localScale = Game_Single::Card_Scale * 1.2f;
    // Only a newly built card is added here, since a reused one is already listed.
    made_.push_back(card);
    return card;
}

// Dealt entries leave startingList, so later calls draw from what remains; with one entry left the
// result holds one, with none it is empty.
std::vector<const CardTemplate*> CardPool::GetRandomStartingCard() {
    std::vector<const CardTemplate*> dealt;
    for (int i = 0; i < 2 && !startingList.empty(); ++i) {
        int k = vm::Random::Range(0, static_cast<int>(startingList.size()));
        dealt.push_back(startingList[static_cast<size_t>(k)]);
        startingList.erase(startingList.begin() + k);
    }
    return dealt;
}

void CardPool::DestroyCard(BaseCard* card) {
    if (!card) return;
    if (PlayerBase* owner = card->owner) {
        if (owner->handMaster) owner->handMaster->RemoveCard(card);
        if (owner->playerDeck) owner->playerDeck->RemoveCard(card);
    }
    card->owner = nullptr;
    card->cardMas = nullptr;
    card->handHolder = nullptr;
    card->persistantActive = false;
    card->SetParent(destroyedNode);
}

void CardPool::DestroyForReuse(BaseCard* card) {
    if (!card) return;
    // Tested before DestroyCard, which clears the owner and would make an owned card look
    // eligible.
    const bool plain = !card->owner && card->PlainForReuse();
    DestroyCard(card);
    if (plain) reusable_.push_back(card);
}
