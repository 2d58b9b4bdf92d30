// The enlarged view in the real table: opened by a long press, closed by a touch, and neither
// press reaches the card underneath.
#include "table/TableFixture.h"
#include "table_ui/WildOverlayMaster.h"
#include "table_ui/ZoomOverlay.h"

namespace {

class ZoomTable : public TableTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TableTest::SetUp();
        pointer.useTouch = GetParam();
        ClearHand();
        for (const char* l : {"C", "A", "T"}) hand.push_back(HandCard(l));
        Settle();
    }
    Pointer pointer;
    std::vector<BaseCard*> hand;
};

TEST_P(ZoomTable, LongPressZoomsAndNeitherItsReleaseNorItsClosingClicksTheCard) {
    ASSERT_NE(ZoomOverlay::instance, nullptr);
    ZoomOverlay& zoom = *ZoomOverlay::instance;
    BaseCard* c = hand[1];
    const vm::Vec2 at = At(c);
    pointer.Press(at);
    pointer.Hold(50);
    ASSERT_TRUE(zoom.Showing());
    EXPECT_EQ(zoom.card, c);
    pointer.Release();
    Settle(60);
    EXPECT_TRUE(Seat()->handMaster->Contains(c));
    EXPECT_TRUE(Area().heldList.empty());

    // The enlarged picture lies over the middle of the screen; touching it closes the view.
    pointer.Tap(At(c->cardImage));
    Settle(60);
    EXPECT_FALSE(zoom.Showing());
    EXPECT_TRUE(Seat()->handMaster->Contains(c));
    EXPECT_TRUE(Area().heldList.empty());
    EXPECT_EQ(c->cardImage->parent(), c);

    pointer.Tap(At(c));  // a plain tap now reaches the card
    Settle(30);
    EXPECT_EQ(Area().heldList, std::vector<BaseCard*>{c});
}

TEST_P(ZoomTable, AHandCardWithItsWildSwitchLockedShowsNoWildButton) {
    ZoomOverlay& zoom = *ZoomOverlay::instance;
    BaseCard* locked = hand[0];
    locked->DisableWildChange(true);
    pointer.Press(At(locked));
    pointer.Hold(50);
    pointer.Release();
    ASSERT_TRUE(zoom.Showing());
    EXPECT_FALSE(zoom.wildButton->activeSelf());
    zoom.Cancel();
    Settle(60);

    BaseCard* open = hand[2];
    open->DisableWildChange(false);  // as a card drawn into the hand is
    pointer.Press(At(open));
    pointer.Hold(50);
    pointer.Release();
    Settle(5);
    ASSERT_TRUE(zoom.Showing());
    ASSERT_TRUE(zoom.wildButton->activeSelf());
    pointer.Tap(At(zoom.wildButton));
    EXPECT_TRUE(open->wild);
    ASSERT_TRUE(WildOverlayMaster::instance->Showing());
    auto* letter = Find<vm::Button>("LetterE");
    ASSERT_NE(letter, nullptr);
    pointer.Tap(At(letter));
    EXPECT_EQ(open->WordLetter(), "E");
    EXPECT_FALSE(WildOverlayMaster::instance->Showing());
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, ZoomTable, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Touch" : "Mouse"; });

}  // namespace
