/*
 * Checks how a HandHolder row lays out, orders and reorders its cards. Cards are put in through
 * the fixture's HandCard, which gives them the row's centre as position and handMaster as owner
 * before adding them, so they then glide out to their slots. Tests that compare positions
 * therefore run Settle first, while tests of order, indices and row pointers can read the result
 * at once. The drag tests send a scripted pointer through the fixture's touch and drag handlers
 * and compare the row's card list, allCardPos and the shared shiftSounds counter.
 */
#include "TableUiFixture.h"

using vm::Vec2;
using vm::Vec3;

namespace {
// One layout and its expected result. Slots are given as multiples of step, counted from the row's
// centre: with four cards and a step of 123, {-2, -1, 0, 1} means x = -246, -123, 0 and 123. The
// card at index cards / 2 sits on the centre, so an even row leans left by half a step.
struct SlotCase {
    int cards;
    float width;
    float cardWidth;
    float step;
    std::vector<float> slotsInSteps;
};

class RowSlots : public TableUiTest, public ::testing::WithParamInterface<SlotCase> {};
}  // namespace

TEST_P(RowSlots, CentreOnTheMiddleCardAndOverlapWhenNarrow) {
    const SlotCase& c = GetParam();
    hand->size.x = c.width;
    hand->cardWidth = c.cardWidth;
    std::vector<BaseCard*> cards;
    for (int i = 0; i < c.cards; ++i) cards.push_back(HandCard(std::string(1, static_cast<char>('A' + i))));
    // The step is the card width plus 3 while the bare cards fit, so five cards of 100 in 500 give
    // 103 although 5 * 103 is 515. In a width of 400 they no longer fit and the step is 400 / 5 =
    // 80, which makes them overlap.
    EXPECT_FLOAT_EQ(hand->StepFor(c.cards), c.step);
    ASSERT_EQ(hand->allCardPos.size(), c.slotsInSteps.size());
    Settle();
    for (size_t k = 0; k < cards.size(); ++k) {
        EXPECT_FLOAT_EQ(hand->allCardPos[k].x, c.step * c.slotsInSteps[k]) << "slot " << k;
        EXPECT_FLOAT_EQ(hand->allCardPos[k].y, 0);
        // The glide ends exactly on the slot.
        EXPECT_EQ(cards[k]->localPosition, hand->allCardPos[k]) << "card " << k;
        EXPECT_EQ(cards[k]->handHolder, hand);
        EXPECT_EQ(cards[k]->parent(), hand);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RowSlots,
    ::testing::Values(SlotCase{1, 800, 120, 123, {0}}, SlotCase{2, 800, 120, 123, {-1, 0}},
                      SlotCase{3, 800, 120, 123, {-1, 0, 1}}, SlotCase{4, 800, 120, 123, {-2, -1, 0, 1}},
                      SlotCase{5, 800, 120, 123, {-2, -1, 0, 1, 2}},
                      // Exactly wide enough still pads; narrower squeezes to width / n.
                      SlotCase{5, 500, 100, 103, {-2, -1, 0, 1, 2}}, SlotCase{5, 400, 100, 80, {-2, -1, 0, 1, 2}},
                      SlotCase{4, 300, 100, 75, {-2, -1, 0, 1}}));

TEST_F(TableUiTest, LaterCardsDrawOverEarlierOnesUnlessTheRowIsReversed) {
    BaseCard* a = HandCard("A");
    BaseCard* b = HandCard("B");
    BaseCard* c = HandCard("C");
    EXPECT_LT(a->GetSiblingIndex(), b->GetSiblingIndex());
    EXPECT_LT(b->GetSiblingIndex(), c->GetSiblingIndex());
    hand->reverseHandOrder = true;
    // Setting the flag is a plain field write; the drawing order is checked after the row has been
    // laid out again.
    hand->ResetHand();
    EXPECT_GT(a->GetSiblingIndex(), b->GetSiblingIndex());
    EXPECT_GT(b->GetSiblingIndex(), c->GetSiblingIndex());
}

TEST_F(TableUiTest, AddingRemovingAndClearingKeepTheCardsRowPointerTrue) {
    BaseCard* a = HandCard("A");
    BaseCard* b = HandCard("B");
    hand->AddCard(a);  // already there: no duplicate
    EXPECT_EQ(hand->GetAllCards().size(), 2u);
    EXPECT_EQ(hand->GetCardPos(b), 1);
    BaseCard* stranger = MakeCard("Z");
    // A card that is not in the row gets index 0, the same answer as the first card, so Contains
    // is needed to tell the two apart.
    EXPECT_EQ(hand->GetCardPos(stranger), 0);
    EXPECT_FALSE(hand->Contains(stranger));

    hand->RemoveCard(a);
    EXPECT_EQ(a->handHolder, nullptr);
    EXPECT_EQ(hand->allCardPos.size(), 1u);
    hand->RemoveCard(nullptr);  // re-lays all the same
    hand->AddCardDontReset(a);
    EXPECT_EQ(hand->allCardPos.size(), 1u);  // no layout yet
    EXPECT_EQ(a->handHolder, hand);

    // No frame is stepped between this read and the comparison below, so a difference could come
    // only from ClearHand itself and not from a glide still under way.
    Vec3 before = b->localPosition;
    hand->ClearHand();
    EXPECT_TRUE(hand->GetAllCards().empty());
    EXPECT_EQ(a->handHolder, nullptr);
    EXPECT_EQ(b->handHolder, nullptr);
    EXPECT_EQ(b->localPosition, before);  // no movement
}

TEST_F(TableUiTest, SwappingNeighboursAnswersTheNewIndexOrMinusOneAtTheEnds) {
    BaseCard* a = HandCard("A");
    BaseCard* b = HandCard("B");
    EXPECT_EQ(hand->MoveCardLeft(0), -1);
    EXPECT_EQ(hand->MoveCardRight(1), -1);
    EXPECT_EQ(hand->MoveCardRight(0), 1);
    EXPECT_EQ(hand->GetAllCards(), (std::vector<BaseCard*>{b, a}));
    EXPECT_EQ(hand->MoveCardLeft(1), 0);
    EXPECT_EQ(hand->GetAllCards(), (std::vector<BaseCard*>{a, b}));
}

TEST_F(TableUiTest, DraggingTheLeftCardPastTheMiddleSwapsOnceAndTheMiddleGlidesLeft) {
    BaseCard* a = HandCard("A");
    BaseCard* b = HandCard("B");
    BaseCard* c = HandCard("C");
    Settle();
    int dragEvents = 0;
    hand->cardDragEvent.Add([&](BaseCard* card) {
        EXPECT_EQ(card, a);
        ++dragEvents;
    });
    // A copy, because the later checks need the slots as they were before the swap, whatever the
    // row does to its own list.
    const std::vector<Vec3> slots = hand->allCardPos;

    Pointer p;
    // The left card starts at 960 - 123 = 837, so ten steps to 1000 are 16.3 each and the first
    // one already exceeds the drag threshold of 12.
    p.Press(a->position().xy());
    p.Glide({HandPos.x + 40, HandPos.y}, 10);  // past the middle slot (0), short of the right one (123)
    EXPECT_EQ(hand->GetAllCards(), (std::vector<BaseCard*>{b, a, c}));
    EXPECT_EQ(shiftSounds, 1);
    EXPECT_GT(dragEvents, 0);
    EXPECT_EQ(a->GetSiblingIndex(), hand->childCount() - 1);  // the dragged card on top
    EXPECT_TRUE(a->cardImage->dragging);
    p.Hold(60);
    EXPECT_EQ(b->localPosition, slots[0]);  // the displaced card took the left slot
    EXPECT_EQ(c->localPosition, slots[2]);
    EXPECT_NEAR(a->localPosition.x, 40, 0.01);  // the dragged one stays under the pointer

    p.Release();
    EXPECT_FALSE(a->cardImage->dragging);
    Settle();
    EXPECT_EQ(a->localPosition, slots[1]);  // settled into its new slot
    EXPECT_EQ(shiftSounds, 1);
    // The row was laid out again on arrival: drawing order follows the new order.
    EXPECT_LT(b->GetSiblingIndex(), a->GetSiblingIndex());
    EXPECT_LT(a->GetSiblingIndex(), c->GetSiblingIndex());
    EXPECT_TRUE(handMaster.clicks.empty());
    // The pointer went 163 sideways, more than the drag handler's 150, yet reordering within the
    // row must not count as pulling the card out of it.
    EXPECT_TRUE(handMaster.dragClicks.empty());
}

TEST_F(TableUiTest, DraggingAcrossTwoSlotsSwapsTwiceAndQuietRowsMakeNoSound) {
    hand->noswipeySound = true;
    BaseCard* a = HandCard("A");
    BaseCard* b = HandCard("B");
    BaseCard* c = HandCard("C");
    Settle();
    Pointer p;
    p.Press(c->position().xy());
    p.Glide({HandPos.x - 160, HandPos.y}, 12);
    // Two neighbour swaps keep A before B. Exchanging the two end cards directly would have given
    // C, B, A.
    EXPECT_EQ(hand->GetAllCards(), (std::vector<BaseCard*>{c, a, b}));
    EXPECT_EQ(shiftSounds, 0);
    p.Release();
    Settle();
    EXPECT_EQ(c->localPosition, hand->allCardPos[0]);
}
