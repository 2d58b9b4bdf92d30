#include "cards/HandHolder.h"

#include "game/MoveRecord.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "cards/BaseCard.h"
#include "cards/CardAnimation.h"

HandHolder::HandHolder(std::string n) : vm::Node(std::move(n)) {}

HandHolder::~HandHolder() = default;

void HandHolder::Attach(BaseCard* t) {
    t->handHolder = this;
    // Kept where it is on screen, so it glides into the row from there.
    t->SetParent(this, true);
}

void HandHolder::AddCard(BaseCard* t) {
    if (!t || Contains(t)) return;
    cardsInHand.push_back(t);
    Attach(t);
    ResetHand();
}

void HandHolder::AddCardDontReset(BaseCard* t) {
    if (!t || Contains(t)) return;
    cardsInHand.push_back(t);
    Attach(t);
}

void HandHolder::RemoveCard(BaseCard* t) {
    if (t) {
        if (t->handHolder == this) t->handHolder = nullptr;
        if (shrinkToFit) t->localScale = restScale;
        std::erase(cardsInHand, t);
    }
    ResetHand();
}

void HandHolder::ClearHand() {
    for (BaseCard* c : cardsInHand)
        if (c->handHolder == this) c->handHolder = nullptr;
    cardsInHand.clear();
}

bool HandHolder::Contains(const BaseCard* b) const {
    return std::find(cardsInHand.begin(), cardsInHand.end(), b) != cardsInHand.end();
}

int HandHolder::GetCardPos(const BaseCard* b) const {
    auto it = std::find(cardsInHand.begin(), cardsInHand.end(), b);
    return it == cardsInHand.end() ? 0 : static_cast<int>(it - cardsInHand.begin());
}

float HandHolder::FitScale(int n) const {
    const float need = (cardWidth + Padding) * static_cast<float>(n);
    return shrinkToFit && n > 0 && need > size.x ? size.x / need : 1.0f;
}

float HandHolder::SlotFor(int k, int n) const {
    // Shrunk cards are centred as a whole, so neither end card leaves the row.
    if (FitScale(n) < 1.0f) return StepFor(n) * (static_cast<float>(k) - static_cast<float>(n - 1) / 2.0f);
    return SlotX(StepFor(n), k, n);
}

float HandHolder::StepFor(int n) const {
    if (n <= 0) return 0;
    if (const float fit = FitScale(n); fit < 1.0f) return (cardWidth + Padding) * fit;
    const float W = size.x;
    // Wide enough: padded slots. Otherwise the cards overlap so the row keeps to its area.
    if (W >= cardWidth * static_cast<float>(n)) return cardWidth + Padding;
    return W / static_cast<float>(n);
}

std::vector<vm::Vec3> HandHolder::ComputeSlots() const {
    std::vector<vm::Vec3> slots;
    FillSlots(slots);
    return slots;
}

void HandHolder::FillSlots(std::vector<vm::Vec3>& slots) const {
    const int n = static_cast<int>(cardsInHand.size());
    slots.clear();
    slots.reserve(cardsInHand.size());
    for (int k = 0; k < n; ++k) slots.push_back({SlotFor(k, n), 0, 0});
}

// Odd rows centre on the middle card; even rows have one more card left of the centre.
float HandHolder::SlotX(float step, int k, int n) {
    return step * static_cast<float>(k - n / 2);
}

void HandHolder::GlideAll(const BaseCard* except) {
    // Copy: a glide that completes at once may call back into the row. Rows are short and this
    // runs on every change of every row, so the copy stays off the heap when it fits.
    struct Glide {
        BaseCard* card;
        vm::Vec3 slot;
    };
    const size_t n = std::min(cardsInHand.size(), allCardPos.size());
    std::array<Glide, 16> onStack;
    std::vector<Glide> onHeap;
    Glide* glides = onStack.data();
    if (n > onStack.size()) {
        onHeap.resize(n);
        glides = onHeap.data();
    }
    for (size_t k = 0; k < n; ++k) glides[k] = {cardsInHand[k], allCardPos[k]};
    for (size_t k = 0; k < n; ++k) {
        BaseCard* c = glides[k].card;
        if (c == except || !c->cardAnimation) continue;
        c->cardAnimation->MoveTo(glides[k].slot, true);
    }
}

void HandHolder::ResetHand() {
    FillSlots(allCardPos);
    // Drawing order first: gliding can call back into the row.
    if (!InDrawingOrder())
        for (BaseCard* c : cardsInHand) {
            if (c->parent() != this) continue;
            if (reverseHandOrder)
                c->SetAsFirstSibling();
            else
                c->SetAsLastSibling();
        }
    if (shrinkToFit) {
        const float fit = FitScale(static_cast<int>(cardsInHand.size()));
        for (BaseCard* c : cardsInHand)
            if (c->parent() == this) c->localScale = restScale * fit;
    }
    GlideAll(nullptr);
}

bool HandHolder::InDrawingOrder() const {
    // The row's cards that are children here end up last in row order (first in reverse order when
    // reversed); the rest of the children keep their order before (after) them.
    const auto& kids = children();
    size_t mine = 0;
    for (const BaseCard* c : cardsInHand)
        if (c->parent() == this) ++mine;
    if (mine > kids.size()) return false;
    size_t k = reverseHandOrder ? mine : kids.size() - mine;
    for (const BaseCard* c : cardsInHand) {
        if (c->parent() != this) continue;
        if (reverseHandOrder) {
            if (kids[--k].get() != c) return false;
        } else if (kids[k++].get() != c) {
            return false;
        }
    }
    return true;
}

void HandHolder::ResetHandIgnore(BaseCard* b) {
    FillSlots(allCardPos);
    GlideAll(b);
}

bool HandHolder::CanDrag(const BaseCard*) const { return !disableDrag; }

void HandHolder::PlayShift() const {
    if (!noswipeySound && playShiftingSound) playShiftingSound();
}

void HandHolder::DraggingCard(BaseCard* b) {
    if (!Contains(b)) return;
    cardDragEvent.Invoke(b);
    if (!Contains(b)) return;  // a listener may have taken it away
    b->SetAsLastSibling();

    // Compared against the slots of the last layout: they stay put while the order changes.
    const float x = b->localPosition.x;
    const int slots = static_cast<int>(allCardPos.size());
    int i = GetCardPos(b);
    const int from = i;
    const int last = static_cast<int>(cardsInHand.size()) - 1;
    while (i >= 0 && i < last && i + 1 < slots && x > allCardPos[static_cast<size_t>(i + 1)].x) {
        i = MoveCardRight(i);
        PlayShift();
    }
    while (i > 0 && i - 1 < slots && x < allCardPos[static_cast<size_t>(i - 1)].x) {
        PlayShift();
        i = MoveCardLeft(i);
    }
    if (Contains(b)) MoveRecorder::RowReordered(this, from, GetCardPos(b));
    ResetHandIgnore(b);
}

void HandHolder::FinishedDragging(BaseCard* b) { MoveCardToPosThanReset(b, GetCardPos(b)); }

void HandHolder::MoveCardToPosThanReset(BaseCard* b, int pos) {
    if (!b || !b->cardAnimation) return;
    if (allCardPos.size() != cardsInHand.size()) allCardPos = ComputeSlots();
    if (pos < 0 || pos >= static_cast<int>(allCardPos.size())) {
        ResetHand();
        return;
    }
    b->cardAnimation->MoveTo(allCardPos[static_cast<size_t>(pos)], [this] { ResetHand(); }, true);
}

void HandHolder::MoveCardToIndex(BaseCard* b, int index) {
    auto it = std::find(cardsInHand.begin(), cardsInHand.end(), b);
    if (it == cardsInHand.end()) return;
    const int from = static_cast<int>(it - cardsInHand.begin());
    cardsInHand.erase(it);
    index = std::clamp(index, 0, static_cast<int>(cardsInHand.size()));
    cardsInHand.insert(cardsInHand.begin() + index, b);
    MoveRecorder::RowReordered(this, from, index);
}

int HandHolder::InsertionIndex(float x, const BaseCard* except) const {
    const int n = static_cast<int>(cardsInHand.size()) - (Contains(except) ? 1 : 0);
    int index = 0;
    for (int k = 0; k < n; ++k)
        if (SlotFor(k, n) < x) index = k + 1;
    return index;
}

int HandHolder::ShownIndex(float x, const BaseCard* except) const {
    int index = 0;
    for (const BaseCard* c : cardsInHand)
        if (c != except && c->localPosition.x < x) ++index;
    return index;
}

int HandHolder::MoveCardLeft(int pos) {
    if (pos <= 0 || pos >= static_cast<int>(cardsInHand.size())) return -1;
    std::swap(cardsInHand[static_cast<size_t>(pos)], cardsInHand[static_cast<size_t>(pos - 1)]);
    return pos - 1;
}

int HandHolder::MoveCardRight(int pos) {
    if (pos < 0 || pos + 1 >= static_cast<int>(cardsInHand.size())) return -1;
    std::swap(cardsInHand[static_cast<size_t>(pos)], cardsInHand[static_cast<size_t>(pos + 1)]);
    return pos + 1;
}
