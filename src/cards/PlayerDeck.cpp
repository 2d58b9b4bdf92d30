/*
 * Keeps one seat's cards as three pointer lists, everything owned, the draw pile and the discard
 * pile, with screen nodes that follow them. An owned card in neither pile is elsewhere, as after a
 * draw. Plain draws take the front of the draw pile; bought cards enter the discard pile, and
 * ReShuffle moves that pile card by card to the back of the draw pile. Pile changes end in
 * UpdateText, which keeps counts and buttons in step with the lists. Closing the card browser puts
 * the cards back under their pile, then restores the rest of the table.
 */
#include "cards/PlayerDeck.h"

#include <algorithm>
#include <tuple>

#include "cards/BaseCard.h"
#include "cards/CardPool.h"
#include "cards/CardTemplate.h"
#include "cards/HandMaster.h"
#include "cards/PersistentCardManager.h"
#include "cards/PlayerAreaMaster.h"
#include "cards/StaticListShuffle.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/PresentationSpeed.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "cards/CardAnimation.h"

namespace {
// Compares pointers, not IDs: two copies of the same card count as different cards.
bool Has(const std::vector<BaseCard*>& list, const BaseCard* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}
}  // namespace

PlayerDeck::PlayerDeck(PlayerBase* p, vm::Node* seatRoot, std::vector<const CardTemplate*> basic)
    : player(p), basicCards(std::move(basic)) {
    deckRoot = seatRoot->AddChild<vm::Node>("DeckPile");
    deckRoot->localPosition = player->layout.deckPos;
    discardRoot = seatRoot->AddChild<vm::Node>("DiscardPile");
    discardRoot->localPosition = player->layout.discardPos;
    deckButton = deckRoot->AddChild<vm::Button>("DeckButton", "Deck");
    deckButton->size = {120, 170};
    deckButton->raycastTarget = true;
    deckButton->onClick.Add([this] { DisplayDeck(); }, this, "DisplayDeck");
    deckCountText = deckRoot->AddChild<vm::Label>("DeckCount", "0", 32);
    // Beside the piles' outer sides, near their tops: the piles sit at the screen's bottom edge,
    // and what points at a pile from above (the tutorial's arrows) leaves the counts in sight.
    deckCountText->size = {60, 40};
    deckCountText->localPosition = {-92, 60};
    deckCountText->align = vm::TextAlign::Right;
    discardButton = discardRoot->AddChild<vm::Button>("DiscardButton", "Discard");
    discardButton->size = {120, 170};
    discardButton->label->fontSize = 24;
    discardButton->raycastTarget = true;
    // The discard pile starts empty. AddCardToDiscard switches the button on, and the code that
    // takes out the last card switches it off.
    discardButton->interactable = false;
    discardButton->onClick.Add([this] { DisplayDiscard(); }, this, "DisplayDiscard");
    discardCountText = discardRoot->AddChild<vm::Label>("DiscardCount", "0", 32);
    discardCountText->size = {60, 40};
    discardCountText->localPosition = {92, 60};
    discardCountText->align = vm::TextAlign::Left;
}

PlayerDeck::~PlayerDeck() {
    // The routine's frame uses this deck, so it must not resume once the deck is gone. An id of 0
    // means there is nothing to stop.
    if (reshuffleRoutine_) vm::Engine::Get().StopRoutine(reshuffleRoutine_);
}

void PlayerDeck::Clicked(BaseCard*) { vm::Log::Info("Deck Card Clicked"); }
void PlayerDeck::DragClick(BaseCard*) { vm::Log::Info("Deck Card Clicked"); }

void PlayerDeck::CreateBasicDeck() {
    CardPool* pool = CardPool::instance;
    if (!pool) {
        vm::Log::Error("PlayerDeck: no card pool to build a starting deck from");
        return;
    }
    std::vector<const CardTemplate*> templates = basicCards;
    for (const CardTemplate* t : pool->GetRandomStartingCard()) templates.push_back(t);
    for (const CardTemplate* t : templates) {
        BaseCard* c = pool->CreateCard(*t);
        // AddCardToDeck fills only the draw pile, so AddCard must also record the card in
        // allCards, which Owns and FindCard search.
        AddCard(c);
        AddCardToDeck(c);
    }
    StaticListShuffle::Shuffle(deckList);
    UpdateText();
}

bool PlayerDeck::IsInDeck(const BaseCard* c) const { return Has(deckList, c); }
bool PlayerDeck::IsInDiscard(const BaseCard* c) const { return Has(discardList, c); }
bool PlayerDeck::Owns(const BaseCard* c) const { return Has(allCards, c); }

// The moved card would cover the button, so button and count are lifted over it again at the end.
// Callers update the pile's list first, because KeepButtonsOnTop reads whether it is empty.
void PlayerDeck::PlaceInPile(BaseCard* card, vm::Node* pile) {
    if (card->parent() != pile) card->SetParent(pile, true);
    card->SetSiblingIndex(pile->childCount() - 1);
    card->localScale = Game_Single::Card_Scale;
    KeepButtonsOnTop();
}

// The pile's cards would take a press meant for its button (the front-most picture takes it):
// the button lies over them, see-through while the pile shows a card, and its count above it.
void PlayerDeck::KeepButtonsOnTop() {
    for (auto [button, count, empty] : {std::tuple{deckButton, deckCountText, deckList.empty()},
                                        std::tuple{discardButton, discardCountText, discardList.empty()}}) {
        if (!button) continue;
        button->SetAsLastSibling();
        if (count) count->SetAsLastSibling();
        button->color.a = empty ? 255 : 0;
        if (button->label) button->label->SetActive(empty);
    }
}

void PlayerDeck::AddCard(BaseCard* card) {
    if (Owns(card)) {
        vm::Log::Info("Card Already in Deck");
        return;
    }
    card->owner = player;
    allCards.push_back(card);
}

void PlayerDeck::RemoveCard(BaseCard* card) {
    std::erase(allCards, card);
    std::erase(deckList, card);
    // Read before the erase below, so the button is switched off only when this removal emptied
    // the discard pile.
    bool wasInDiscard = IsInDiscard(card);
    std::erase(discardList, card);
    if (wasInDiscard && discardList.empty()) discardButton->interactable = false;
    UpdateText();
}

// Joins at the back, so plain draws reach it last. Nothing here takes the card out of the discard
// pile or looks for a second entry: the caller removes it from its old place first.
void PlayerDeck::AddCardToDeck(BaseCard* card) {
    deckList.push_back(card);
    card->cardMas = this;
    card->handHolder = nullptr;
    card->owner = player;
    card->DisableWild(true);
    card->ShowFace(false);
    PlaceInPile(card, deckRoot);
    if (glideIntoDeck_ && card->cardAnimation && deckRoot->activeInHierarchy())
        card->cardAnimation->MoveTo(vm::Vec3{0, 0, 0}, true);
    else
        card->localPosition = {0, 0, 0};
    UpdateText();
}

void PlayerDeck::AddCardToDeck(const std::vector<BaseCard*>& cards) {
    for (BaseCard* c : cards) AddCardToDeck(c);
}

void PlayerDeck::RemoveCardFromDeck(BaseCard* card) {
    std::erase(deckList, card);
    UpdateText();
}

// Clears what play left on the card (ink, wild state, markers), so it comes back plain after a
// reshuffle. The caller takes it out of its earlier pile first.
void PlayerDeck::AddCardToDiscard(BaseCard* card) {
    discardList.push_back(card);
    card->persistantActive = false;
    card->inked = false;
    card->SetWild(false);
    card->DisableWild(true);
    card->ClearMarkers();
    card->owner = player;
    card->cardMas = this;
    card->handHolder = nullptr;
    card->ShowFace(true);
    PlaceInPile(card, discardRoot);
    if (card->cardAnimation && discardRoot->activeInHierarchy())
        card->cardAnimation->MoveTo(vm::Vec3{0, 0, 0}, true);
    else
        card->localPosition = {0, 0, 0};
    discardButton->interactable = true;
    UpdateText();
}

void PlayerDeck::AddRangeToDiscard(const std::vector<BaseCard*>& cards) {
    for (BaseCard* c : cards) AddCardToDiscard(c);
}

void PlayerDeck::RemoveCardFromDiscard(BaseCard* card) {
    std::erase(discardList, card);
    if (discardList.empty()) discardButton->interactable = false;
    UpdateText();
}

// Returns null when there is nothing to draw; it does not reshuffle by itself. The drawn card
// stays in allCards, and its holder and parent node are left for the caller to set.
BaseCard* PlayerDeck::DrawCard() {
    BaseCard* card = nullptr;
    if (customDrawNext) {
        // Cleared before the search, so the request counts for one draw even when no owned card
        // has that ID: that draw returns null, and the next takes the front card again.
        customDrawNext = false;
        card = FindCard(customDrawID);
    } else if (!deckList.empty()) {
        card = deckList.front();
    }
    if (!card) {
        vm::Log::Info("No Cards Left to Draw");
        return nullptr;
    }
    player->PlaySeatSound("draw");
    std::erase(deckList, card);
    // A card taken from anywhere (the custom draw) is in no pile once drawn.
    if (IsInDiscard(card)) RemoveCardFromDiscard(card);
    card->ShowFace(true);
    card->DisableWild(false);
    UpdateText();
    return card;
}

BaseCard* PlayerDeck::DrawCard(const std::string& id) {
    auto it = std::find_if(deckList.begin(), deckList.end(), [&](BaseCard* c) { return c->ID == id; });
    if (it == deckList.end()) {
        vm::Log::Info("Card ID Not Found");
        return nullptr;
    }
    BaseCard* card = *it;
    deckList.erase(it);
    card->ShowFace(true);
    card->DisableWild(false);
    UpdateText();
    return card;
}

void PlayerDeck::SetCustomCardDrawnNext(const std::string& id) {
    customDrawNext = true;
    customDrawID = id;
}

std::vector<BaseCard*> PlayerDeck::DrawHand() {
    size_t n = static_cast<size_t>(Game_Rules::HandCount);
    const size_t together = deckList.size() + discardList.size();
    // With four cards or fewer in both piles, only that many are asked for. Plain draws use the
    // draw pile alone, so 1 card there and 2 in the discard pile give n = 3 but a hand of 1; null
    // draws are skipped.
    if (together <= 4) n = together;
    std::vector<BaseCard*> drawn;
    for (size_t i = 0; i < n; ++i)
        if (BaseCard* c = DrawCard()) drawn.push_back(c);
    return drawn;
}

BaseCard* PlayerDeck::FindCard(const std::string& id) const {
    for (BaseCard* c : allCards)
        if (c->ID == id) return c;
    return nullptr;
}

std::vector<BaseCard*> PlayerDeck::ShuffleCards(std::vector<BaseCard*> cards) const {
    if (cards.size() < 2) return cards;
    const int length = static_cast<int>(cards.size());
    // Same draw pattern as StaticListShuffle::Shuffle: three cards take two rounds, i = 2 then i =
    // 1, each with r from 0 to 2. Narrowing the range to i would change the result for a given
    // seed.
    for (int i = length - 1; i >= 1; --i) {
        int r = vm::Random::Range(0, length);
        std::swap(cards[static_cast<size_t>(r)], cards[static_cast<size_t>(i)]);
    }
    return cards;
}

// A request made while a shuffle runs only adds its callback, so one pass serves them all. The
// order is fixed at the start: cards discarded later stay in the discard pile.
void PlayerDeck::ReShuffle(std::function<void()> callback) {
    callBackList.push_back(std::move(callback));
    if (reshuffling_) return;
    player->PlaySeatSound("shuffle");
    reshuffling_ = true;
    std::vector<BaseCard*> order = ShuffleCards(discardList);
    uint64_t id = vm::Engine::Get().StartRoutine(ReShuffleRoutine(std::move(order)), this);
    if (reshuffling_) reshuffleRoutine_ = id;  // an empty pile or an instant table finishes at once
}

// The routine outlives whatever started it: each card moves only if it is still in the discard
// pile (it may have been trashed or drawn meanwhile), and it leaves the discard pile as it joins
// the draw pile, so no card is ever in both.
vm::Routine PlayerDeck::ReShuffleRoutine(std::vector<BaseCard*> order) {
    std::vector<BaseCard*> moved;
    for (BaseCard* c : order) {
        if (!Presentation::Instant()) co_await vm::NextFixedStep{};
        if (!IsInDiscard(c)) continue;
        std::erase(discardList, c);
        if (discardList.empty()) discardButton->interactable = false;
        // Set for this one call, with no suspension inside, so cards that other code adds to the
        // draw pile between steps do not glide.
        glideIntoDeck_ = !Presentation::Instant();
        AddCardToDeck(c);
        glideIntoDeck_ = false;
        moved.push_back(c);
    }
    for (;;) {
        // Waits until the moved cards stop gliding. A card drawn in the meantime is no longer in
        // the pile and does not hold up the callbacks.
        bool gliding = std::any_of(moved.begin(), moved.end(), [this](BaseCard* c) {
            return IsInDeck(c) && c->cardAnimation && c->cardAnimation->AnyRunning();
        });
        if (!gliding) break;
        co_await vm::NextFixedStep{};
    }
    vm::Log::Info("Finished Shuffle");
    UpdateText();
    // The state is reset and the list taken over before the callbacks run, so one that calls
    // ReShuffle again starts a new pass and does not add to the list being walked.
    reshuffling_ = false;
    reshuffleRoutine_ = 0;
    std::vector<std::function<void()>> calls = std::move(callBackList);
    callBackList.clear();
    for (auto& fn : calls)
        if (fn) fn();
}

void PlayerDeck::ResetDiscard() {
    for (BaseCard* c : discardList) {
        PlaceInPile(c, discardRoot);
        c->localPosition = {0, 0, 0};
        c->cardMas = this;
        c->handHolder = nullptr;
    }
}

namespace {
// The pile views are refused at the end of the turn, while scoring, and for an empty pile.
bool PileViewAllowed(PlayerPhases phase, bool empty, const char* emptyMessage) {
    if (phase == PlayerPhases::End) {
        vm::Log::Info("Blocked due to end of Turn");
        return false;
    }
    if (phase == PlayerPhases::Score) {
        vm::Log::Info("Blocked due to Scoring");
        return false;
    }
    if (empty) {
        vm::Log::Info(emptyMessage);
        return false;
    }
    return true;
}
}  // namespace

void PlayerDeck::DisplayDeck() {
    if (!PileViewAllowed(player->currentPhase, deckList.empty(), "Deck Empty")) return;
    displayingDeck = true;
    // A shuffled copy, so the view does not give away the order of the pile.
    if (showCardBrowser) showCardBrowser(ShuffleCards(deckList), "Deck", [this] { CancelDisplayDeck(); });
}

void PlayerDeck::DisplayDiscard() {
    if (!PileViewAllowed(player->currentPhase, discardList.empty(), "Discard Empty")) return;
    displayingDiscard = true;
    if (showCardBrowser) showCardBrowser(discardList, "Discard", [this] { CancelDisplayDiscard(); });
}

void PlayerDeck::CancelDisplayDeck() {
    displayingDeck = false;
    // Walks deckList, not the shuffled copy the browser was given, so the drawing order is the
    // same as before the view.
    for (BaseCard* c : deckList) {
        PlaceInPile(c, deckRoot);
        c->localPosition = {0, 0, 0};
        c->ShowFace(false);
        c->cardMas = this;
        c->handHolder = nullptr;
    }
    RestoreTable();
}

void PlayerDeck::CancelDisplayDiscard() {
    displayingDiscard = false;
    ResetDiscard();
    RestoreTable();
}

// The rows the view lay over: hand, timeless classics, then the play area, which in Choices also
// puts back the choice marks (on the classics too).
void PlayerDeck::RestoreTable() {
    if (player->handMaster) player->handMaster->ResetHand();
    if (PersistentCardManager* classics = PersistentCardManager::instance) classics->ResetHand();
    if (PlayerAreaMaster* area = PlayerAreaMaster::instance) area->ResetHand();
}

void PlayerDeck::CancelDisplayingCards() {
    CancelDisplayDeck();
    CancelDisplayDiscard();
}

// Cards added while the piles are hidden skip the glide, since both add methods test
// activeInHierarchy.
void PlayerDeck::HideDeck() {
    deckRoot->SetActive(false);
    discardRoot->SetActive(false);
}

void PlayerDeck::ShowDeck() {
    deckRoot->SetActive(true);
    discardRoot->SetActive(true);
}

void PlayerDeck::UpdateText() {
    deckCountText->text = std::to_string(deckList.size());
    discardCountText->text = std::to_string(discardList.size());
    KeepButtonsOnTop();
}

void PlayerDeck::BuyCard(BaseCard* card) {
    if (Owns(card)) {
        vm::Log::Info("Card Already in Deck");
        return;
    }
    player->PlaySeatSound("purchase");
    card->owner = player;
    // The purchase goes to the discard pile, so plain draws reach it only after a reshuffle.
    allCards.push_back(card);
    AddCardToDiscard(card);
    if (LogMaster::instance) LogMaster::instance->AddLog(player->GetPlayerString() + "Bought " + card->GetCardString());
    // Listeners run with the card already owned and discarded, but before the buy effects below
    // are paid.
    player->EventCardBaught.Invoke(card);
    // Only coins and prestige are paid here; other effects in the list are passed over.
    for (const GainCardEffect& e : card->buyEffects) {
        if (e.effect == CardEffectEnum::Coin)
            player->playerStats->AddMoney(e.amount);
        else if (e.effect == CardEffectEnum::Prestige)
            player->playerStats->AddVitoryPoints(e.amount);
    }
}
