#include "table_ui/DragMaster.h"

#include <cmath>

#include "cards/BaseCard.h"
#include "platform/Time.h"
#include "cards/BasicCardImage.h"
#include "cards/HandHolder.h"
#include "cards/ICardMaster.h"
#include "cards/IDraggable.h"

namespace {
BasicCardImage* ImageOf(IDraggable* b, BaseCard* card) {
    if (auto* img = dynamic_cast<BasicCardImage*>(b)) return img;
    return card ? card->cardImage : nullptr;
}

void PlaceAt(BaseCard* card, vm::Vec3 at) { card->SetPosition({at.x, at.y, card->position().z}); }
}  // namespace

DragMaster::DragMaster() { _instnace = this; }

DragMaster::~DragMaster() {
    if (_instnace == this) _instnace = nullptr;
}

void DragMaster::DragCard(IDraggable* b, vm::Vec3 start, vm::Vec3 current) {
    if (!b) return;
    BaseCard* card = b->GetCardMaster();
    if (!card) return;
    if (BasicCardImage* img = ImageOf(b, card)) img->dragging = true;
    PlaceAt(card, current);

    HandHolder* row = card->handHolder;
    if (!row) return;
    row->DraggingCard(card);

    if (!row->clickOnDragPastThreshold || delay > 0) return;
    const float dy = std::fabs(current.y - start.y);
    if (dy > thresholdCheck && !clickOnDrag) {
        clickOnDrag = true;
        delay = ClickDelay;
        if (card->cardMas) card->cardMas->DragClick(card);
        EnterUnderPointer(card, row, current);
    } else if (clickOnDrag && dy < thresholdCheck / 2) {
        clickOnDrag = false;
        delay = ClickDelay;
        if (card->cardMas) card->cardMas->DragClick(card);
        EnterUnderPointer(card, row, current);
    }
}

// A card the drag click moved into another row joins it where the pointer is among the cards as
// the player saw them (laid out without it), not at the end: letting go over the left half of a
// card puts it before that card even though the row shifts to make room.
void DragMaster::EnterUnderPointer(BaseCard* card, HandHolder* from, vm::Vec3 current) {
    HandHolder* row = card->handHolder;
    if (!row || row == from || !row->Contains(card)) return;
    PlaceAt(card, current);
    row->MoveCardToIndex(card, row->InsertionIndex(card->localPosition.x, card));
    row->ResetHandIgnore(card);
}

void DragMaster::FinishDrag(IDraggable* b, vm::Vec3 start, vm::Vec3 current) {
    BaseCard* card = b ? b->GetCardMaster() : nullptr;
    if (card) {
        if (BasicCardImage* img = ImageOf(b, card)) img->dragging = false;
        PlaceAt(card, current);
        if (HandHolder* row = card->handHolder) {
            // Let go, the card takes its place among the cards as they are shown now (they may
            // still be gliding aside): over a card's left half it goes before that card.
            if (row->clickOnDragPastThreshold && row->Contains(card))
                row->MoveCardToIndex(card, row->ShownIndex(card->localPosition.x, card));
            row->FinishedDragging(card);
            if (!row->clickOnDragPastThreshold && std::fabs(current.y - start.y) > thresholdCheck && card->cardMas)
                card->cardMas->DragClick(card);
        }
        if (dropped) dropped(card, current);
    }
    delay = 0;
    clickOnDrag = false;
}

void DragMaster::FixedUpdate() {
    if (delay > 0) delay -= static_cast<float>(vm::Time::deltaTime);
}
