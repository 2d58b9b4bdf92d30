/*
 * Runs taps, holds, drags and special input modes through TouchMaster and DragMaster and checks
 * which clicks, drag clicks and zooms reach the card owners. A Pointer call such as Press or Move
 * sets the input and steps one engine frame, so timing is expressed in frames and the order of
 * calls is the gesture itself. Cards must settle before their position is used as a press point. A
 * drag click makes the recording owner move the card to the other row and change its owner, so the
 * next one is recorded by the other master.
 */
#include "TableUiFixture.h"

#include "platform/Button.h"

using vm::Engine;
using vm::Vec2;
using vm::Vec3;

namespace {
// Every gesture is run with the mouse and with the first touch: both must give the same game.
class PointerTest : public TableUiTest, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter picks the input device: false drives the mouse, true the first touch.
    void SetUp() override {
        TableUiTest::SetUp();
        p.useTouch = GetParam();
    }
    Pointer p;
};

std::string PointerName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Touch" : "Mouse"; }
}  // namespace

TEST_P(PointerTest, QuickPressAndReleaseClicksTheCardOnce) {
    BaseCard* a = HandCard("A");
    Settle();
    p.Tap(a->position().xy());
    // Some idle frames follow the tap so that a late second click would be caught as well.
    Settle(5);
    EXPECT_EQ(handMaster.clicks, (std::vector<BaseCard*>{a}));
    EXPECT_TRUE(handMaster.dragClicks.empty());
    EXPECT_TRUE(zoomed.empty());
}

TEST_P(PointerTest, SmallWobbleUnderTheDragThresholdIsStillAClick) {
    BaseCard* a = HandCard("A");
    Settle();
    Vec2 at = a->position().xy();
    p.Press(at);
    // The offset is about 7.1 long, below the drag threshold of 12.
    p.Move(at + Vec2{5, 5});
    p.Release();
    EXPECT_EQ(handMaster.clicks.size(), 1u);
    EXPECT_FALSE(touch->dragging);
}

TEST_P(PointerTest, HoldingOpensTheZoomViewAndTheReleaseClicksNothing) {
    BaseCard* a = HandCard("A");
    Settle();
    p.Press(a->position().xy());
    p.Hold(30);  // half a second: not yet
    EXPECT_TRUE(zoomed.empty());
    p.Hold(15);  // past 0.65 s
    // The fixture's zoomCard callback records the card, blocks its dragging and calls
    // EatNextUpClick. That last call is why the release below produces no click.
    EXPECT_EQ(zoomed, (std::vector<BaseCard*>{a}));
    p.Hold(60);  // keeps holding: one zoom per press-and-hold cycle of the same card only
    EXPECT_EQ(zoomed.size(), 1u);
    p.Release();
    Settle(5);
    EXPECT_TRUE(handMaster.clicks.empty());
    // The next tap clicks again.
    a->blockDrag = false;
    p.Tap(a->position().xy());
    EXPECT_EQ(handMaster.clicks.size(), 1u);
}

TEST_P(PointerTest, DragPastTheThresholdIsNoClickAndNoZoom) {
    BaseCard* a = HandCard("A");
    BaseCard* b = HandCard("B");
    Settle();
    p.Press(a->position().xy());
    // Steps of 10: the first stays under the threshold of 12, the second reaches 20 and starts the
    // drag. The card ends at -123 + 30 = -93, short of its neighbour's slot at 0, so the order
    // must not change.
    p.Glide(a->position().xy() + Vec2{30, 0}, 3);
    EXPECT_TRUE(touch->dragging);
    EXPECT_EQ(touch->draggingCard, a->cardImage);
    // Longer than the 0.65 s that opens the zoom view on a card held still; a drag in progress
    // must suppress it.
    p.Hold(60);
    EXPECT_TRUE(zoomed.empty());
    p.Release();
    Settle();
    EXPECT_FALSE(touch->dragging);
    EXPECT_EQ(touch->draggingCard, nullptr);
    EXPECT_TRUE(handMaster.clicks.empty());
    EXPECT_EQ(hand->GetAllCards(), (std::vector<BaseCard*>{a, b}));
    EXPECT_EQ(a->localPosition, hand->allCardPos[0]);
}

TEST_P(PointerTest, PullingUpPastTheThresholdMovesTheCardWhileHeldAndBackAfterTheDelay) {
    BaseCard* a = HandCard("A");
    HandCard("B");
    Settle();
    Vec2 start = a->position().xy();
    p.Press(start);
    // Steps of 20 pass 150 at the eighth one, 160. The drag click then moves the card to the play
    // row while the pointer still holds it.
    p.Glide(start + Vec2{0, 200}, 10);  // 200 > 150: a drag click while still held
    ASSERT_EQ(handMaster.dragClicks, (std::vector<BaseCard*>{a}));
    EXPECT_EQ(a->handHolder, play);
    EXPECT_TRUE(a->cardImage->dragging);
    EXPECT_TRUE(drag->clickOnDrag);
    const double firstAt = handMaster.dragClickTimes[0];

    // Straight back below half the threshold: held off until half a second has passed.
    p.Glide(start + Vec2{0, 40}, 4);
    EXPECT_TRUE(playMaster.dragClicks.empty());
    p.Hold(40);
    // Recorded by playMaster this time, because the first drag click made it the card's owner.
    ASSERT_EQ(playMaster.dragClicks, (std::vector<BaseCard*>{a}));
    // The small tolerance absorbs rounding in the frame times.
    EXPECT_GE(playMaster.dragClickTimes[0] - firstAt, 0.5 - 1e-6);
    EXPECT_EQ(a->handHolder, hand);
    EXPECT_FALSE(drag->clickOnDrag);

    p.Release();
    Settle();
    // Let go in the hand: no further click, and the card settles into its slot.
    EXPECT_EQ(handMaster.dragClicks.size(), 1u);
    EXPECT_EQ(playMaster.dragClicks.size(), 1u);
    EXPECT_EQ(a->localPosition, hand->allCardPos[static_cast<size_t>(hand->GetCardPos(a))]);
    EXPECT_EQ(drag->delay, 0);
}

TEST_P(PointerTest, RowWithoutDragClicksReportsOnlyAFarRelease) {
    hand->clickOnDragPastThreshold = false;  // like the offer row
    // Without another owner DragClick only records, so the card stays in this row and can be
    // dragged again in the second pass.
    handMaster.other = nullptr;
    BaseCard* a = HandCard("A");
    Settle();
    Vec2 start = a->position().xy();
    // One distance on each side of the threshold of 150. The 100 pass comes first, so the check
    // while held in the 200 pass also proves that the short release reported nothing.
    for (float dy : {100.0f, 200.0f}) {
        p.Press(start);
        p.Glide(start + Vec2{0, dy}, 8);
        EXPECT_TRUE(handMaster.dragClicks.empty());  // nothing while held
        p.Release();
        Settle();
        EXPECT_EQ(a->localPosition, hand->allCardPos[0]);  // back in its slot either way
    }
    EXPECT_EQ(handMaster.dragClicks, (std::vector<BaseCard*>{a}));  // only the far one
    EXPECT_TRUE(handMaster.clicks.empty());
}

TEST_P(PointerTest, TargetingPicksOnlyATargetAndClicksNothing) {
    BaseCard* a = HandCard("A");
    BaseCard* b = HandCard("B");
    Settle();
    std::vector<BasicCardImage*> picked;
    // The callback receives the card's image, not the card, and the targets are outlined for as
    // long as the mode lasts.
    touch->TargetingSetup({b->cardImage}, [&](BasicCardImage* img) { picked.push_back(img); });
    EXPECT_TRUE(touch->targeting);
    EXPECT_TRUE(b->cardImage->Outlined());
    EXPECT_FALSE(a->cardImage->Outlined());

    p.Tap(a->position().xy());  // not a target: ignored, the mode goes on
    p.Tap({100, 900});          // empty table
    EXPECT_TRUE(picked.empty());
    EXPECT_TRUE(touch->targeting);
    p.Tap(b->position().xy());
    EXPECT_EQ(picked, (std::vector<BasicCardImage*>{b->cardImage}));
    EXPECT_FALSE(touch->targeting);
    EXPECT_FALSE(b->cardImage->Outlined());
    // The tap that picked the target must not also count as an ordinary click on that card.
    EXPECT_TRUE(handMaster.clicks.empty());
    p.Tap(b->position().xy());  // back to normal
    EXPECT_EQ(handMaster.clicks.size(), 1u);
}

TEST_P(PointerTest, TouchAnywhereReportsTheNextReleaseAndBlocksCards) {
    BaseCard* a = HandCard("A");
    Settle();
    int first = 0, second = 0;
    vm::LogCapture log;
    touch->TouchAnywhere([&] { ++first; });
    touch->TouchAnywhere([&] { ++second; });  // completes the waiting one first
    // The first callback has run although the pointer has not been touched yet: the second request
    // completed it, so a waiting caller is not left hanging.
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(log.Contains("Touch Master: Touch Anywhere is triggered while somthing else was using it"));
    p.Press(a->position().xy());
    // Long enough to open the zoom view in normal play, which the last check shows did not happen.
    p.Hold(50);
    EXPECT_EQ(second, 0);
    p.Release();
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(touch->touchAnywhere);
    EXPECT_TRUE(handMaster.clicks.empty());
    EXPECT_TRUE(zoomed.empty());
}

TEST_P(PointerTest, ReleaseOverAButtonOrAnEatenFrameClicksNothing) {
    BaseCard* a = HandCard("A");
    Settle();
    auto* button = root->AddChild<vm::Button>("Button", "OK");
    button->localPosition = {300, 800};
    button->size = {200, 80};
    int pressed = 0;
    // Press on the card, let go over a button: the card is not clicked.
    p.Press(a->position().xy());
    p.Release({300, 800});
    EXPECT_TRUE(handMaster.clicks.empty());

    // An overlay's button lying over the card closes on the press; that press does not reach the card.
    button->localPosition = a->position();
    button->onClick.Add([&] {
        ++pressed;
        button->SetActive(false);
        // Hiding the button uncovers the card while the pointer is still in use, so the click has
        // to be swallowed explicitly or it would fall through to the card.
        touch->EatNextClick();
    });
    p.Tap(a->position().xy());
    Settle(3);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(handMaster.clicks.empty());
    // The button is now inactive and the swallowed click is used up, so the same spot reaches the
    // card again.
    p.Tap(a->position().xy());
    EXPECT_EQ(handMaster.clicks.size(), 1u);

    // A swallowed release: the next release clicks nothing, the one after does.
    touch->EatNextUpClick();
    p.Tap(a->position().xy());
    EXPECT_EQ(handMaster.clicks.size(), 1u);
    p.Tap(a->position().xy());
    EXPECT_EQ(handMaster.clicks.size(), 2u);
}

TEST_P(PointerTest, ClearDragLetsTheCardGoWhereThePointerIs) {
    hand->clickOnDragPastThreshold = false;
    handMaster.other = nullptr;
    BaseCard* a = HandCard("A");
    Settle();
    Vec2 start = a->position().xy();
    p.Press(start);
    // Moving 60 is enough to start a drag but well below the 150 that would make the release a
    // drag click.
    p.Glide(start + Vec2{60, 0}, 5);
    ASSERT_TRUE(touch->dragging);
    touch->ClearDrag();
    EXPECT_FALSE(touch->dragging);
    EXPECT_EQ(touch->draggingCard, nullptr);
    EXPECT_FALSE(a->cardImage->dragging);
    // The pointer stays down after the drag was cleared; neither these frames nor the release may
    // turn into a click or a drag click.
    p.Hold(5);
    p.Release();
    Settle();
    EXPECT_EQ(a->localPosition, hand->allCardPos[0]);
    EXPECT_TRUE(handMaster.clicks.empty());
    EXPECT_TRUE(handMaster.dragClicks.empty());
}

TEST_P(PointerTest, ACardThatMayNotBeDraggedIsNotPickedUp) {
    BaseCard* a = HandCard("A");
    Settle();
    // Set after the card has settled. The 200 pulled below would otherwise be far enough for a
    // drag click.
    hand->disableDrag = true;
    Vec2 start = a->position().xy();
    p.Press(start);
    p.Glide(start + Vec2{0, 200}, 6);
    EXPECT_FALSE(touch->dragging);
    EXPECT_FALSE(a->cardImage->dragging);
    p.Release();
    EXPECT_TRUE(handMaster.dragClicks.empty());
    EXPECT_EQ(a->handHolder, hand);
}

// Bool supplies false and true, so each PointerTest case runs twice, with Mouse or Touch in its
// name.
INSTANTIATE_TEST_SUITE_P(MouseAndTouch, PointerTest, ::testing::Bool(), PointerName);

TEST_F(TableUiTest, TargetingWithoutTargetsIsNeverEntered) {
    vm::LogCapture log;
    touch->TargetingSetup({}, [](BasicCardImage*) {});
    EXPECT_FALSE(touch->targeting);
    EXPECT_TRUE(log.Contains("No Targets"));
    BaseCard* a = HandCard("A");
    touch->TargetingSetup({a->cardImage}, [](BasicCardImage*) {});
    // Cancelling has to remove the outline as well as leave the mode, since no pick will come to
    // do it.
    touch->CancelTargeting();
    EXPECT_FALSE(touch->targeting);
    EXPECT_FALSE(a->cardImage->Outlined());
}

TEST_F(TableUiTest, CardOutsideAnyRowCannotBeDragged) {
    vm::LogCapture log;
    BaseCard* loose = MakeCard("Q");
    loose->SetPosition({500, 800, 0});
    // The card was never added to a row, so its handHolder is null. The question goes to the
    // image, which must refuse rather than follow that pointer.
    EXPECT_FALSE(loose->cardImage->CanDrag());
    EXPECT_TRUE(log.Contains("Block Drag because Hand Holder is null"));
}

// One scripted game, once by mouse and once by touch: the same clicks, drags and rows come out.
TEST_F(TableUiTest, MouseAndFirstTouchPlayTheSameGame) {
    // Rows are stored as letters, not card pointers, because each run makes new cards. The
    // defaulted comparison covers both rows and the three counts.
    struct Outcome {
        std::vector<std::string> hand, play;
        size_t clicks, dragClicks, zooms;
        bool operator==(const Outcome&) const = default;
    };
    auto run = [&](bool useTouch, bool alsoMouse) {
        // Iterates over a copy, since RemoveCard changes the row's own list.
        for (BaseCard* c : std::vector<BaseCard*>(hand->GetAllCards())) hand->RemoveCard(c);
        for (BaseCard* c : std::vector<BaseCard*>(play->GetAllCards())) play->RemoveCard(c);
        // Resetting also empties row and other, so both masters are wired up again before cards
        // are made. The objects keep their addresses, so owner pointers to them stay valid.
        handMaster = {};
        handMaster.row = hand;
        handMaster.other = &playMaster;
        playMaster = {};
        playMaster.row = play;
        playMaster.other = &handMaster;
        zoomed.clear();
        std::vector<BaseCard*> cards;
        for (const char* l : {"C", "A", "T"}) cards.push_back(HandCard(l));
        Settle();
        Pointer p{useTouch, {}, alsoMouse};
        p.Tap(cards[0]->position().xy());
        // T up into the play area, then A, then A dragged left of T.
        p.Press(cards[2]->position().xy());
        // From the hand at y = 150 up to 500, the height of the play row, which is far past the
        // threshold of 150.
        p.Glide(cards[2]->position().xy() + Vec2{0, 350}, 10);
        p.Release();
        Settle(60);
        p.Press(cards[1]->position().xy());
        p.Glide(cards[1]->position().xy() + Vec2{0, 350}, 10);
        p.Release();
        Settle(60);
        p.Press(cards[1]->position().xy());
        // The play row is now T at -123 and A at 0. Aiming 80 left of T takes A to -203, past T's
        // slot, so they swap. This sideways move must not add a third drag click.
        p.Glide(cards[2]->position().xy() + Vec2{-80, 0}, 10);
        p.Release();
        Settle(60);
        p.Press(cards[0]->position().xy());
        // Opens the zoom view on C, whose release is then swallowed, so the click count stays at
        // the single tap made at the start.
        p.Hold(45);
        p.Release();
        Settle(10);
        Outcome o;
        for (BaseCard* c : hand->GetAllCards()) o.hand.push_back(c->letter);
        for (BaseCard* c : play->GetAllCards()) o.play.push_back(c->letter);
        o.clicks = handMaster.clicks.size() + playMaster.clicks.size();
        o.dragClicks = handMaster.dragClicks.size() + playMaster.dragClicks.size();
        o.zooms = zoomed.size();
        for (BaseCard* c : cards) {
            c->blockDrag = false;
            // Hidden so that cards from this run do not lie under the pointer in the next one.
            c->SetActive(false);
        }
        return o;
    };
    Outcome mouse = run(false, false);
    EXPECT_EQ(mouse.hand, (std::vector<std::string>{"C"}));
    EXPECT_EQ(mouse.play, (std::vector<std::string>{"A", "T"}));
    EXPECT_EQ(mouse.clicks, 1u);
    EXPECT_EQ(mouse.dragClicks, 2u);
    EXPECT_EQ(mouse.zooms, 1u);
    Outcome touchOutcome = run(true, false);
    EXPECT_EQ(touchOutcome, mouse);
    // Each finger event doubled as a mouse event still counts once.
    Outcome both = run(true, true);
    // A finger counted twice would show here, for example as two clicks instead of one.
    EXPECT_EQ(both, mouse);
}
