/*
 * Holds at most one card set aside for a seat, which that seat can buy in its Buy phase. AddCard
 * evicts the previous card, has the offer row replace the new one and places it here; Load only
 * places it. A click checks the purchase and asks for confirmation, while a drag checks and buys
 * at once; both pass the card through selectedCard to BuyBypass. The outline marks a card the seat
 * can afford and follows phase and money changes.
 */
#include "cards/JailCardManager.h"

#include "game/MoveRecord.h"

#include "cards/BaseCard.h"
#include "cards/DeckMaster.h"
#include "cards/PlayerDeck.h"
#include "game/Game_Single.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/SoundCue.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "cards/BasicCardImage.h"
#include "game/TablePresentation.h"
#include "cards/HandHolder.h"

JailCardManager::JailCardManager(PlayerBase* seat, vm::Node* parent, vm::Vec3 jailPos) : playerBase(seat) {
    jailImage = parent->AddChild<vm::Image>("JailImage");
    jailImage->localPosition = jailPos;
    jailImage->size = {150, 200};
    jailImage->color = vm::Color{60, 60, 70, 255};
    jailImage->outline = 6;
    jailImage->outlineColor = vm::Color{30, 30, 30, 255};
    jailImage->SetActive(false);
    // The backdrop takes no touches itself, leaving them to the card.
    jailImage->raycastTarget = false;
    handHolder = parent->AddChild<HandHolder>("JailRow");
    handHolder->localPosition = jailPos;
    handHolder->size = {150, 200};
    // A lone card gets slot 0 of 1, which is x = 0, so it sits exactly on jailPos.
    handHolder->cardWidth = 130;
}

JailCardManager::~JailCardManager() = default;

// Expects an empty jail: currentCard is overwritten, and an earlier card would stay in the row.
void JailCardManager::Place(BaseCard* card) {
    card->owner = playerBase;
    currentCard = card;
    card->SetActive(true);
    card->ShowFace(true);
    card->localScale = Game_Single::Card_Scale;
    if (card->cardImage) card->cardImage->raycastTarget = true;
    handHolder->AddCard(card);
    card->cardMas = this;
    card->handHolder = handHolder;
}

void JailCardManager::SetOutline(bool on) {
    if (!currentCard) return;
    currentCard->outlined = on;
    if (currentCard->cardImage) currentCard->cardImage->SetOutline(on);
}

void JailCardManager::AddCard(BaseCard* card) {
    if (!card) return;
    // The old card must leave first, while currentCard still names it.
    RemoveCard();
    if (!playerBase->ai) SoundCue::Play(jailSound);
    jailImage->SetActive(true);
    if (DeckMaster::instance) {
        DeckMaster::instance->RemoveCard(card);
        DeckMaster::instance->ShowNewCard();
    }
    Place(card);
    if (LogMaster::instance)
        LogMaster::instance->AddLog(playerBase->GetPlayerString() + "Added Card: " + card->GetCardString() + "to Jail");
}

void JailCardManager::RemoveCard() {
    if (!currentCard) return;
    BaseCard* card = currentCard;
    // Must precede clearing currentCard, since SetOutline acts on that pointer.
    SetOutline(false);
    handHolder->RemoveCard(card);
    currentCard = nullptr;
    jailImage->SetActive(false);
    if (DeckMaster::instance) DeckMaster::instance->DiscardJailedCard(card);
}

// Lets go of the card without discarding it, unlike RemoveCard; the caller keeps the pointer and
// decides where it goes.
void JailCardManager::ClearCard() {
    if (currentCard) handHolder->RemoveCard(currentCard);
    currentCard = nullptr;
    jailImage->SetActive(false);
}

bool JailCardManager::BuyChecks(BaseCard* card) const {
    if (!card || card != currentCard) {
        vm::Log::Info("Card Not in Jail");
        return false;
    }
    if (playerBase->currentPhase != PlayerPhases::Buy) {
        vm::Log::Info("Not Buy Phase");
        return false;
    }
    // The exact price is enough: 5 money buys a card of cost 5, 4 does not.
    if (playerBase->playerStats->currentMoney < card->cost) {
        vm::Log::Info("Not Enough Money!");
        return false;
    }
    return true;
}

void JailCardManager::Clicked(BaseCard* card) {
    MoveRecorder::Scope move(vm::Json{{"m", "click"}, {"at", "jail"}, {"drag", false}}, card);
    if (!move) return;
    if (!BuyChecks(card)) return;
    selectedCard = card;
    // The answer may come later, so the choice waits in selectedCard; the callbacks hold `this`,
    // which must still exist when they run.
    if (!AskPerson([this] { BuyBypass(); }, [this] { CancelBuy(); }, "Buy Card?", card))
        vm::Log::Info("JailCardManager: no confirmation overlay; purchase not made");
}

void JailCardManager::DragClick(BaseCard* card) {
    MoveRecorder::Scope move(vm::Json{{"m", "click"}, {"at", "jail"}, {"drag", true}}, card);
    if (!move) return;
    if (!BuyChecks(card)) return;
    selectedCard = card;
    BuyBypass();
}

void JailCardManager::BuyBypass() {
    BaseCard* card = selectedCard;
    // The jailed card may have changed since the question was asked; a stale choice buys nothing.
    if (!card || card != currentCard) return;
    selectedCard = nullptr;
    SetOutline(false);
    card->DisableWild(false);
    // Empties the jail before the deck takes the card, so the row no longer holds it.
    ClearCard();
    // Not counted as an offer-row purchase: the sweep stays available and the row's callback is
    // not raised.
    playerBase->playerDeck->BuyCard(card);
    // Listeners run before the price is deducted and still see the money from before the purchase.
    CardBaughtEvent.Invoke(card, playerBase);
    playerBase->playerStats->RemoveMoney(card->cost);
}

void JailCardManager::CancelBuy() { ResetHand(); }

void JailCardManager::ChangedPhase(PlayerPhases p) {
    if (p == PlayerPhases::Buy && currentCard && playerBase->playerStats->currentMoney >= currentCard->cost)
        SetOutline(true);
}

void JailCardManager::MoneyChanged(int money) {
    // Cleared first so that a drop in money removes the mark: at cost 5, going from 6 to 3 leaves
    // it off.
    SetOutline(false);
    if (currentCard && money >= currentCard->cost) SetOutline(true);
}

void JailCardManager::Hide() {
    handHolder->SetActive(false);
    jailImage->SetActive(false);
}

void JailCardManager::Show() {
    handHolder->SetActive(true);
    jailImage->SetActive(currentCard != nullptr);
}

// Claims the card again after a cancelled purchase, restoring its row, touch handler and scale in
// case something else changed them.
void JailCardManager::ResetHand() {
    if (!currentCard) return;
    if (!handHolder->Contains(currentCard)) handHolder->AddCardDontReset(currentCard);
    currentCard->handHolder = handHolder;
    currentCard->cardMas = this;
    currentCard->localScale = Game_Single::Card_Scale;
    handHolder->ResetHand();
}

// Skips the eviction, sound, offer-row refill and log entry that AddCard performs.
void JailCardManager::Load(BaseCard* card) {
    if (!card) return;
    jailImage->SetActive(true);
    Place(card);
}
