#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/CallbackList.h"
#include "platform/Node.h"

class BaseCard;

// A line of cards side by side (a hand, the play area, the offer row, the jail...). The row keeps
// its cards in order, lays out a slot for each, glides them there, lets a dragged card push its
// neighbours aside and says whether a card may be dragged. Cards become children of the row node,
// so slots are in the row's local coordinates; the row's area width is `size.x`.
class HandHolder : public vm::Node {
public:
    explicit HandHolder(std::string name = "HandHolder");
    ~HandHolder() override;

    std::vector<BaseCard*> cardsInHand;
    float cardWidth = 100;                  // slot width, row units (layout data)
    bool clickOnDragPastThreshold = false;  // drags make drag clicks while the card is held
    bool disableDrag = false;
    float Padding = 3;
    std::vector<vm::Vec3> allCardPos;       // slots of the last layout
    vm::CallbackList<BaseCard*> cardDragEvent;
    bool reverseHandOrder = false;          // cards further left drawn on top
    bool noswipeySound = false;
    // A row that must show every card whole (the play area, where a word may run to 12 cards):
    // when the cards do not fit side by side they are drawn smaller, centred in the row, instead
    // of overlapping past its ends. `restScale` is their scale when they fit.
    bool shrinkToFit = false;
    vm::Vec3 restScale{1, 1, 1};
    // 1 when n cards fit; otherwise the scale they are drawn at.
    float FitScale(int n) const;

    // Plays the card-shifting sound; the table's sound part sets it.
    static inline thread_local std::function<void()> playShiftingSound;

    void AddCard(BaseCard* t);
    void AddCardDontReset(BaseCard* t);
    void RemoveCard(BaseCard* t);
    void ClearHand();
    const std::vector<BaseCard*>& GetAllCards() const { return cardsInHand; }
    bool Contains(const BaseCard* b) const;
    int GetCardPos(const BaseCard* b) const;  // 0 when not in the row

    void ResetHand();
    void ResetHandIgnore(BaseCard* b);
    virtual bool CanDrag(const BaseCard* b) const;
    void DraggingCard(BaseCard* b);
    void FinishedDragging(BaseCard* b);
    void MoveCardToPosThanReset(BaseCard* b, int pos);
    int MoveCardLeft(int pos);
    int MoveCardRight(int pos);
    void MoveCardToIndex(BaseCard* b, int index);
    // The index local x would take among the other cards laid out without `except`.
    int InsertionIndex(float x, const BaseCard* except) const;
    // The index local x takes among the other cards where they are drawn now.
    int ShownIndex(float x, const BaseCard* except) const;

    // Distance between neighbouring slots for n cards.
    float StepFor(int n) const;
    // Slot positions for the current number of cards.
    std::vector<vm::Vec3> ComputeSlots() const;
    // Where slot k of n sits, for neighbouring slots `step` apart.
    static float SlotX(float step, int k, int n);
    // Where slot k of n sits in this row.
    float SlotFor(int k, int n) const;

private:
    // ComputeSlots into `slots`, keeping its storage.
    void FillSlots(std::vector<vm::Vec3>& slots) const;
    // Whether the cards of the row already draw in row order (as ResetHand arranges them).
    bool InDrawingOrder() const;
    void Attach(BaseCard* t);
    void GlideAll(const BaseCard* except);
    void PlayShift() const;
};
