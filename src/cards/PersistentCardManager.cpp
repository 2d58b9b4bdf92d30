/*
 * Keeps the list of classics in play and mirrors it in the classics view's card row and in the
 * summary tiles with their counter. AddPersistentCard and RemovePersistentCard change the list
 * first and the displays after, because the tile and counter code reads the list. A click in Main
 * passes a card to PlayerAreaMaster, which can later hand it back through AddPersistentCard.
 * ResetHand rebuilds the row from the list, so the list decides which cards are shown and in what
 * order.
 */
#include "cards/PersistentCardManager.h"

#include "game/MoveRecord.h"

#include <algorithm>

#include "cards/BaseCard.h"
#include "cards/PersistantImage.h"
#include "cards/PlayerAreaMaster.h"
#include "game/Game_Single.h"
#include "game/PlayerBase.h"
#include "game/TurnMaster.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "cards/BasicCardImage.h"
#include "cards/CardAnimation.h"
#include "game/TablePresentation.h"
#include "cards/HandHolder.h"

PersistentCardManager::PersistentCardManager(vm::Node* panel, HandHolder* row, std::vector<PersistantImage*> tiles,
                                             vm::Label* counter)
    : persistantImage(std::move(tiles)), perText(counter), viewPanel(panel), handHolder(row) {
}

PersistentCardManager::~PersistentCardManager() {
}

// A card without an owner would give "owner:-1", and seat 2 gives "owner:2". AddOwnerMarker stops
// before the ownerless case.
std::string PersistentCardManager::OwnerMarker(const PlayerBase* owner) {
    return "owner:" + std::to_string(owner ? owner->ID : -1);
}

bool PersistentCardManager::ViewOpen() const { return viewPanel && viewPanel->activeSelf(); }

void PersistentCardManager::AddOwnerMarker(BaseCard* card) {
    if (!card->owner) return;
    const std::string m = OwnerMarker(card->owner);
    if (!card->HasMarker(m)) card->iconMarkers.push_back(m);
}

void PersistentCardManager::AddPersistentCard(BaseCard* card) {
    if (!card) return;
    // A second add is ignored whole, so a card never takes two list places or two tiles.
    if (std::find(persistentList.begin(), persistentList.end(), card) != persistentList.end()) {
        vm::Log::Info("Card Already In Persistent List");
        return;
    }
    card->SetActive(true);
    card->ShowFace(true);
    card->SetWild(false);
    card->inked = false;
    card->DisableWild(true);
    // PlayerAreaMaster::Clicked tests this flag to send the card back here instead of to a hand.
    // RemovePersistentCard leaves it set, so a classic borrowed for a word still finds its way
    // back.
    card->persistantActive = true;
    // Must come before AddCardUI, whose counter is worked out from the list's size.
    persistentList.push_back(card);
    card->localScale = Game_Single::Card_Scale;
    if (card->cardImage) card->cardImage->raycastTarget = true;
    handHolder->AddCard(card);
    card->cardMas = this;
    card->handHolder = handHolder;
    // Old markers go first, so the strip starts with the owner's marker alone.
    card->iconMarkers.clear();
    AddCardUI(card);
    AddOwnerMarker(card);
}

void PersistentCardManager::RemovePersistentCard(BaseCard* card) {
    auto it = std::find(persistentList.begin(), persistentList.end(), card);
    if (it == persistentList.end()) return;
    // Erased before RemoveCardUI runs; otherwise the freed tile could be filled again with the
    // card that is leaving, and the counter would be one too high.
    persistentList.erase(it);
    if (handHolder->Contains(card)) handHolder->RemoveCard(card);
    RemoveCardUI(card);
}

// Taking a classic asks only for the Main phase and a card that is in the list. The owner is not
// compared with the seat, so a seat can use another's classic.
void PersistentCardManager::Clicked(BaseCard* card) {
    MoveRecorder::Scope move(vm::Json{{"m", "click"}, {"at", "classics"}, {"drag", false}}, card);
    if (!move) return;
    PlayerBase* seat = TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr;
    if (!seat || seat->currentPhase != PlayerPhases::Main) {
        vm::Log::Info("Not in Main Phase");
        return;
    }
    if (std::find(persistentList.begin(), persistentList.end(), card) == persistentList.end()) return;
    RemovePersistentCard(card);
    if (PlayerAreaMaster::instance) PlayerAreaMaster::instance->AddCard(card);
    // CloseView rather than Cancel, so blockHide does not hold the view open after a card was
    // taken.
    CloseView();
}

void PersistentCardManager::DragClick(BaseCard* card) {
    MoveRecorder::Scope move(vm::Json{{"m", "click"}, {"at", "classics"}, {"drag", true}}, card);
    if (move) Clicked(card);
}

// Drops the markers gathered during the turn down to the owner's own and makes this manager the
// click target again. The list, row and tiles stay as they are.
void PersistentCardManager::EndTurn() {
    for (BaseCard* c : persistentList) {
        c->iconMarkers.clear();
        AddOwnerMarker(c);
        c->cardMas = this;
    }
}

void PersistentCardManager::ViewPersistantCards() {
    if (blockShow) return;
    PlayerBase* seat = TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr;
    // In Choices the resolver gets to put its cards back before the view comes up.
    if (seat && seat->currentPhase == PlayerPhases::Choices && hooks.restoreChoiceCards) hooks.restoreChoiceCards();
    if (viewPanel) {
        viewPanel->SetActive(true);
        viewPanel->SetAsLastSibling();
    }
    // In other phases with a seat the row is left alone, because ResetHand would pull every
    // classic back into it and take over its clicks.
    if (!seat || seat->currentPhase == PlayerPhases::Main) ResetHand();
    // The device's back key closes the view.
    if (TableBackKey::setBackAction) TableBackKey::setBackAction([this] { Cancel(); }, this, "Cancel");
    PersisantViewOpened.Invoke();
}

void PersistentCardManager::Cancel() {
    // A blocked hide returns before the back action is removed, so the back key still works once
    // the block is lifted.
    if (blockHide) return;
    if (TableBackKey::removeBackAction) TableBackKey::removeBackAction(this, "Cancel");
    if (ITableTouch::instance) ITableTouch::instance->EatNextUpClick();
    CloseView();
}

void PersistentCardManager::CloseView() {
    if (viewPanel) viewPanel->SetActive(false);
}

void PersistentCardManager::ResetHand() {
    for (BaseCard* c : persistentList) {
        if (c->cardAnimation) c->cardAnimation->CancelAnimation();
        // Added without a layout each time; the single ResetHand below lays out the whole row.
        if (!handHolder->Contains(c)) handHolder->AddCardDontReset(c);
        c->handHolder = handHolder;
        c->cardMas = this;
        c->localScale = Game_Single::Card_Scale;
    }
    // Gives the row the list's order, which lets the loop below match card k with slot k.
    handHolder->cardsInHand = persistentList;
    handHolder->ResetHand();
    // The view may be closed, where glides do not run: the cards are put on their slots.
    for (size_t k = 0; k < persistentList.size() && k < handHolder->allCardPos.size(); ++k) {
        // Stops any glide first, so it cannot move the card off the slot set on the next line.
        if (persistentList[k]->cardAnimation) persistentList[k]->cardAnimation->CancelAnimation();
        persistentList[k]->localPosition = handHolder->allCardPos[k];
    }
}

// ---- summary tiles ----

PersistantImage* PersistentCardManager::TileOf(const BaseCard* card) const {
    for (PersistantImage* t : persistantImage)
        if (t->card == card) return t;
    return nullptr;
}

void PersistentCardManager::FillTile(PersistantImage* tile, BaseCard* card) {
    // Grey and no icon stand for a card without an owner. An owner whose ID has no entry in
    // playerColors also gets grey, but keeps its icon.
    vm::Color colour = vm::Color::Grey();
    std::string icon;
    if (card->owner) {
        if (card->owner->ID >= 0 && static_cast<size_t>(card->owner->ID) < playerColors.size())
            colour = playerColors[static_cast<size_t>(card->owner->ID)];
        icon = card->owner->icon;
    }
    tile->Show(card, colour, icon);
}

void PersistentCardManager::SetCounter() {
    if (!perText) return;
    const int n = static_cast<int>(persistentList.size());
    // With 7 classics the text is "...3"; with 4 or fewer it is empty. The 4 is written out here
    // and does not follow the number of tiles.
    perText->text = n > 4 ? "..." + std::to_string(n - 4) : "";
}

void PersistentCardManager::AddCardUI(BaseCard* card) {
    // Takes the first free tile. When none is free, only the counter shows the new card.
    for (PersistantImage* t : persistantImage) {
        if (!t->card) {
            FillTile(t, card);
            break;
        }
    }
    SetCounter();
}

void PersistentCardManager::RemoveCardUI(BaseCard* card) {
    if (PersistantImage* t = TileOf(card)) t->Clear();
    // A freed tile goes to the first listed card that has none. With four tiles and six classics,
    // removing a shown one leaves five in the list: its tile is refilled and the counter falls
    // from "...2" to "...1". If the removed card had no tile and the tiles are full, only the
    // counter changes.
    if (persistentList.size() > 3) {
        PersistantImage* empty = nullptr;
        for (PersistantImage* t : persistantImage)
            if (!t->card) {
                empty = t;
                break;
            }
        if (empty)
            for (BaseCard* c : persistentList)
                if (!TileOf(c)) {
                    FillTile(empty, c);
                    break;
                }
    }
    SetCounter();
}

void PersistentCardManager::HightlightCard(BaseCard* card) {
    if (PersistantImage* t = TileOf(card)) t->SetOutline(true);
}

void PersistentCardManager::ClearOutlines() {
    for (PersistantImage* t : persistantImage) t->SetOutline(false);
}

vm::Vec3 PersistentCardManager::GetCardPos(BaseCard* card) const {
    // A classic beyond the tiles has no place of its own on the table, so markerPos is used for
    // it.
    if (PersistantImage* t = TileOf(card)) return t->position();
    return markerPos;
}
