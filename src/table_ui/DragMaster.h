#pragma once
#include <functional>

#include "platform/Behaviour.h"
#include "platform/Vec.h"

class IDraggable;
class BaseCard;
class HandHolder;

// Moves a dragged card under the pointer, lets its row reorder around it, and turns drags into
// clicks: in rows with clickOnDragPastThreshold while the card is held (pulled up from the hand
// into the play area and back), in other rows when the card is let go far enough from where it was
// picked up (buying from the offer row).
class DragMaster : public vm::Behaviour {
public:
    static inline thread_local DragMaster* _instnace = nullptr;
    static DragMaster* instance() { return _instnace; }

    DragMaster();
    ~DragMaster() override;

    float thresholdCheck = 150;  // vertical travel that counts as a click (layout data)
    bool clickOnDrag = false;
    float delay = 0;             // seconds before another drag click may fire
    static constexpr float ClickDelay = 0.5f;

    void DragCard(IDraggable* b, vm::Vec3 start, vm::Vec3 current);
    void FinishDrag(IDraggable* b, vm::Vec3 start, vm::Vec3 current);

    void FixedUpdate() override;

    // Told where a card was let go (world position), after its row settled it; the table uses it to
    // take back a word card dropped outside the word.
    std::function<void(BaseCard*, vm::Vec3)> dropped;

private:
    void EnterUnderPointer(BaseCard* card, HandHolder* from, vm::Vec3 current);
};
